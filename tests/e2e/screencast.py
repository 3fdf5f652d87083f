#!/usr/bin/env python3
"""Writes one frame of mutter's first monitor, at the monitor's own pixels, to
the PNG file given: through mutter's screen cast (a PipeWire stream, which
gst-launch-1.0 reads). Run in mutter's session bus, with PipeWire running.
A nested mutter shows its monitors in its window at their logical size, so
only the cast shows the pixels a user of that scale would see."""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

from gi.repository import Gio, GLib

NAME = "org.gnome.Mutter.ScreenCast"


def main(out):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)

    def call(path, iface, method, args=None, reply=None):
        return bus.call_sync(NAME, path, iface, method, args,
                             GLib.VariantType(reply) if reply else None, 0, 10000, None)

    # The session lives as long as this connection: one process asks for it all.
    session = call("/org/gnome/Mutter/ScreenCast", NAME, "CreateSession",
                   GLib.Variant("(a{sv})", ({},)), "(o)").unpack()[0]
    stream = call(session, NAME + ".Session", "RecordMonitor",
                  GLib.Variant("(sa{sv})", ("", {"cursor-mode": GLib.Variant("u", 0)})), "(o)").unpack()[0]
    loop = GLib.MainLoop()
    node = []

    def added(_conn, _sender, _path, _iface, _signal, params):
        node.append(params.unpack()[0])
        loop.quit()

    bus.signal_subscribe(NAME, NAME + ".Stream", "PipeWireStreamAdded", stream, None, 0, added)
    call(session, NAME + ".Session", "Start")
    GLib.timeout_add(10000, loop.quit)
    loop.run()
    if not node:
        sys.exit("screencast: mutter announced no stream")
    folder = tempfile.mkdtemp()
    try:
        # The last of a few frames: the first may come before the stream has
        # its size.
        run = subprocess.run(["timeout", "20", "gst-launch-1.0", "-q", "pipewiresrc", "path=%d" % node[0],
                              "num-buffers=3", "always-copy=true", "!", "videoconvert", "!", "pngenc", "!",
                              "multifilesink", "location=" + folder + "/%d.png"],
                             capture_output=True, text=True)
        frames = sorted(glob.glob(folder + "/*.png"), key=lambda f: int(os.path.basename(f)[:-4]))
        if not frames:
            sys.exit("screencast: no frame: " + (run.stdout + run.stderr)[-400:])
        shutil.copyfile(frames[-1], out)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
        try:
            call(session, NAME + ".Session", "Stop")
        except GLib.Error:
            pass


if __name__ == "__main__":
    main(sys.argv[1])
