import QtQuick
import "../kit"

// The export of a report: CSV, XLSX and PDF, each saved through the file chooser.
Row {
    id: buttons
    signal chosen(int format)
    spacing: 8
    Repeater {
        model: ["CSV", "XLSX", "PDF"]
        delegate: Rectangle {
            id: button
            required property int index
            required property string modelData
            objectName: "export" + modelData
            width: label.implicitWidth + 36
            height: 44
            radius: 8
            color: Theme.surface
            border.color: Theme.borderStrong
            Row {
                id: label
                anchors.centerIn: parent
                spacing: 4
                Icon { name: "download"; color: Theme.info; anchors.verticalCenter: parent.verticalCenter }
                Text { text: button.modelData; font.pixelSize: 14; font.bold: true; color: Theme.info; anchors.verticalCenter: parent.verticalCenter }
            }
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: buttons.chosen(button.index) }
        }
    }
}
