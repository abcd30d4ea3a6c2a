import QtQuick

// The transient message bars, at the top or the bottom of the window.
Item {
    id: area
    property var bars: []

    Column {
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.topMargin: 12
        spacing: 8
        Repeater {
            model: area.bars.filter(b => b.top)
            delegate: MessageBarItem { bar: modelData; width: Math.min(area.width - 24, 560) }
        }
    }
    Column {
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: 12
        spacing: 8
        Repeater {
            model: area.bars.filter(b => !b.top)
            delegate: MessageBarItem { bar: modelData; width: Math.min(area.width - 24, 560) }
        }
    }
}
