/*
 * Loads fontconfig through run(); the future reports completion, not FcInit's success.
 */
#include "background.h"

#include <fontconfig/fontconfig.h>

namespace background {

std::future<void> readFontConfiguration()
{
    return run([] { FcInit(); });
}

} // namespace background
