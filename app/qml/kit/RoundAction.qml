import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A circular floating button with a white face, an icon, a tooltip and an optional badge.
RoundButton {
    id: button
    property string iconName
    property string tip
    property int count: 0
    property color iconColor: "#C62828"
    signal activated()
    width: 56
    height: 56
    Material.background: "white"
    Material.elevation: 6
    opacity: enabled ? 1.0 : 0.6
    onClicked: activated()
    ToolTip.visible: hovered && tip.length > 0
    ToolTip.text: tip
    contentItem: Icon { name: button.iconName; color: button.iconColor }
    Badge {
        count: button.count
        anchors.right: parent.right
        anchors.top: parent.top
    }
}
