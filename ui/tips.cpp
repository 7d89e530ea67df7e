// The four usage tips and the tip step.
#include "ui/tips.h"

#include <array>

#include "ui/tip_index.h"

namespace ui {
namespace {

// Tip n is kTips[n - 1]; TipText turns any number outside 1 to 4 into an empty string.
const std::array<QString, 4> kTips = {
    QStringLiteral("拾穗集:列表框可以多选哦~选择上面的行,按着Shift,单击下面的行,或直接按着Ctrl选行~"),
    QStringLiteral("拾穗集:表头可以直接拖动~~"),
    QStringLiteral("拾穗集:双击可以直接打开所选行链接哦~"),
    QStringLiteral("拾穗集:右键列表框可以进行多种操作~"),
};

}  // namespace

QString TipText(int number) {
    if (number < 1 || number > static_cast<int>(kTips.size())) {
        return {};
    }
    return kTips[number - 1];
}

void ShowNextTip(StatusLine& status) {
    // At TipIndex 0 nothing is shown and the index only steps to 1; after 4 it wraps to 1, so 0
    // never comes back.
    if (!TipText(TipIndex).isEmpty()) {
        status.Show(TipText(TipIndex));
    }
    ++TipIndex;
    if (TipIndex == 5) {
        TipIndex = 1;
    }
}

}  // namespace ui
