import QtQuick
import "../kit"

// The three buttons that tell the customer on an outside page, spread across the row, each
// an image over its caption.
Row {
    id: buttons
    property var pages: []
    property string caption
    signal chosen(int page)

    Repeater {
        model: buttons.pages
        delegate: Item {
            required property var modelData
            objectName: "notifyButton" + modelData.page
            width: buttons.width / 3
            height: 44
            Column {
                anchors.centerIn: parent
                spacing: 2
                Image { anchors.horizontalCenter: parent.horizontalCenter; width: 24; height: 24; source: modelData.image; sourceSize.width: 48; sourceSize.height: 48 }
                Text { anchors.horizontalCenter: parent.horizontalCenter; text: buttons.caption; font.pixelSize: 12; color: Theme.text87 }
            }
            TapHandler { onTapped: buttons.chosen(modelData.page) }
        }
    }
}
