#include "headless_display.h"

namespace shot {

void PrepareHeadlessDisplay() {}

}  // namespace shot
