import QtQuick
import QtQuick.Controls

// The tooltip of the button it lies in (what the button does and its key), shown while the
// pointer rests on the button and `shown` holds: a layout sets `shown` false while a dialog or
// a sheet lies over its screen, so that no tooltip floats over the dialog.
Item {
    id: hint
    property string text
    property bool shown: true
    anchors.fill: parent
    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered && hint.shown && hint.text.length > 0
    ToolTip.delay: 500
    ToolTip.text: hint.text
}
