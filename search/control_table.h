// The design of the main window's controls as plain data, one entry per row of
// search/window_controls.def: kind, group box, place, size, text, start state, font, colour and
// whether a left-button press on it is watched. The window builds its widgets from it; the test
// window takes its start state and its radio groups from it.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "search/window_controls.h"

namespace search {

enum class ControlKind {
    GroupBox,       // a frame with a caption, holding the controls listed under it
    Label,          // static text without a background of its own
    RadioButton,    // exclusive within its group box for the user's clicks only
    CheckBox,       //
    IntegerEdit,    // single line, whole numbers
    LineEdit,       // single line, any text
    MultiLineEdit,  // several wrapped lines with a vertical scroll bar
    DateBox,        // date-time picker with a drop-down calendar
    PushButton,     // an ordinary button, never the default one
    ReportList,     // the result list
    StatusBar,      // docked along the bottom, one part
};

enum class ControlFont {
    Default,  // the toolkit's face at 12 pixels
    Caption,  // "幼圆" at 14 pixels, normal weight
    Bold,     // "幼圆" at 12 pixels, bold
};

enum class TextColour { Default, Blue, Red };

// The words of the table's state and press columns.
enum class StartState { Clear, Selected };
enum class LeftPress { Unwatched, Watched };

struct ControlDesign {
    Control Id;
    std::string_view Name;
    ControlKind Kind;
    std::optional<Control> Parent;  // the group box that holds it; none for the window itself
    int X;
    int Y;
    int Width;
    int Height;
    std::string_view Text;  // UTF-8
    bool Selected;          // a radio button selected or a check box ticked at start
    ControlFont Font;
    TextColour Colour;
    bool LeftPressWatched;
};

inline constexpr std::string_view kControlNames[] = {
#define CONTROL(name, ...) #name,
#include "search/window_controls.def"
#undef CONTROL
};

inline constexpr std::size_t kControlCount = std::size(kControlNames);

// The control a row's parent column names: "Window" for none. Any other name must be a row of
// the table, or the table does not compile.
consteval std::optional<Control> ParentNamed(std::string_view name) {
    if (name == "Window") {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kControlCount; ++i) {
        if (kControlNames[i] == name) {
            return static_cast<Control>(i);
        }
    }
    throw "a parent names no control of the table";
}

inline constexpr std::array<ControlDesign, kControlCount> kControlTable = {{
#define CONTROL(name, kind, parent, x, y, width, height, text, state, font, colour, press) \
    {Control::name,                                                                        \
     #name,                                                                                \
     ControlKind::kind,                                                                    \
     ParentNamed(#parent),                                                                 \
     x,                                                                                    \
     y,                                                                                    \
     width,                                                                                \
     height,                                                                               \
     text,                                                                                 \
     StartState::state == StartState::Selected,                                            \
     ControlFont::font,                                                                    \
     TextColour::colour,                                                                   \
     LeftPress::press == LeftPress::Watched},
#include "search/window_controls.def"
#undef CONTROL
}};

constexpr const ControlDesign& DesignOf(Control control) {
    return kControlTable[static_cast<std::size_t>(control)];
}

// Widgets are made in table order, so a group box must come before the controls it holds.
consteval bool EveryParentIsAnEarlierGroupBox() {
    for (std::size_t i = 0; i < kControlCount; ++i) {
        const std::optional<Control> parent = kControlTable[i].Parent;
        if (parent &&
            (static_cast<std::size_t>(*parent) >= i || DesignOf(*parent).Kind != ControlKind::GroupBox)) {
            return false;
        }
    }
    return true;
}
static_assert(EveryParentIsAnEarlierGroupBox(), "a control's parent must be a group box listed above it");

// The radio buttons of the group box that holds `control`, in table order; empty when `control` is
// no radio button.
inline std::vector<Control> RadioGroupOf(Control control) {
    std::vector<Control> group;
    if (DesignOf(control).Kind != ControlKind::RadioButton) {
        return group;
    }
    for (const ControlDesign& design : kControlTable) {
        if (design.Kind == ControlKind::RadioButton && design.Parent == DesignOf(control).Parent) {
            group.push_back(design.Id);
        }
    }
    return group;
}

}  // namespace search
