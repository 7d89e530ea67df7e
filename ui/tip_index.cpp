// TipIndex: the number of the tip the status bar shows next.
#include "ui/tip_index.h"

namespace ui {

int TipIndex = 0;

}  // namespace ui
