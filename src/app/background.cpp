#include "background.h"

#include <fontconfig/fontconfig.h>

namespace background {

FontConfiguration::FontConfiguration()
{
    try {
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        // Qt reads the configuration itself, on the main thread.
    }
}

} // namespace background
