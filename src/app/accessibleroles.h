// What kind of thing a screen reader is told each part of the windows is,
// where Qt's own guess for a plain widget misleads it.
#pragma once

// The two forms are windows (not fillers), the panels and the bevel are a
// pane and a separator (not frames, which a screen reader takes for windows),
// and the paint boxes are charts. Call once, after the application object.
void installAccessibleRoles();
