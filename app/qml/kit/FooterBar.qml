import QtQuick

// The bottom bar of the area screens. The home item is always the highlighted one.
Rectangle {
    id: footer
    objectName: "footerBar"
    property var menu
    property var config
    anchors.left: parent.left
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    height: 64
    color: config.primaryColor
    radius: 16
    z: 5
    // Square off the lower corners: only the top ones are rounded.
    Rectangle { anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom; height: 16; color: parent.color }

    Row {
        anchors.fill: parent
        Repeater {
            model: footer.menu.entries
            delegate: Item {
                required property int index
                required property var modelData
                width: footer.width / 5
                height: footer.height
                Column {
                    anchors.centerIn: parent
                    spacing: 2
                    Rectangle {
                        visible: index === footer.menu.currentIndex
                        width: 44; height: 44; radius: 22
                        color: footer.config.onPrimaryColor
                        anchors.horizontalCenter: parent.horizontalCenter
                        Icon { anchors.centerIn: parent; name: modelData.icon; color: footer.config.accentColor }
                    }
                    Icon {
                        visible: index !== footer.menu.currentIndex
                        name: modelData.icon
                        color: footer.config.onPrimaryColor
                        anchors.horizontalCenter: parent.horizontalCenter
                    }
                    Text {
                        visible: modelData.title.length > 0
                        text: modelData.title
                        color: footer.config.onPrimaryColor
                        font.pixelSize: 12
                        font.bold: true
                        anchors.horizontalCenter: parent.horizontalCenter
                    }
                }
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: footer.menu.activate(index) }
            }
        }
    }
}
