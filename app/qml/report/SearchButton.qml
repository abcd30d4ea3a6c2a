import QtQuick
import "../kit"

// The "search" button of the report search panels.
Rectangle {
    id: button
    signal clicked()
    width: row.implicitWidth + 40
    height: 44
    radius: 8
    color: Theme.accent
    opacity: area.pressed ? 0.8 : 1
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        Icon { name: "search"; color: Theme.onColor; anchors.verticalCenter: parent.verticalCenter }
        Text { text: "ຄົ້ນຫາ"; color: Theme.onColor; font.pixelSize: 16; font.bold: true; anchors.verticalCenter: parent.verticalCenter }
    }
    MouseArea { id: area; anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: button.clicked() }
}
