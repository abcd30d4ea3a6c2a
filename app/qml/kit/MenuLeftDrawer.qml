import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The side menu: shop logo and name, the area entries, terms, version and support.
Drawer {
    id: drawer
    objectName: "menuLeft"
    property var menu
    property var config
    width: Math.min(304, parent ? parent.width * 0.85 : 304)
    height: parent ? parent.height : 0
    onAboutToShow: menu.getUser()

    background: Rectangle { color: Theme.surface }

    Column {
        anchors.fill: parent

        Rectangle {
            id: header
            width: parent.width
            height: 170
            color: drawer.config.primaryColor
            Column {
                anchors.centerIn: parent
                width: parent.width - 32
                spacing: 12
                Item {
                    width: 80; height: 80
                    anchors.horizontalCenter: parent.horizontalCenter
                    Image {
                        anchors.fill: parent
                        source: drawer.menu.logoSource
                        sourceSize.width: 160
                        sourceSize.height: 160
                        cache: false
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 40
                        color: Theme.logoScrim
                        Icon { anchors.centerIn: parent; name: "photo_camera"; color: Theme.onColor }
                        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: drawer.menu.changeLogo() }
                    }
                }
                // The shop name on one line; a long one scrolls sideways.
                Flickable {
                    width: parent.width
                    height: nameText.implicitHeight
                    contentWidth: nameText.implicitWidth
                    flickableDirection: Flickable.HorizontalFlick
                    clip: true
                    Text {
                        id: nameText
                        x: Math.max(0, (parent.parent.width - implicitWidth) / 2)
                        text: drawer.menu.shopName
                        color: Theme.onColor
                        font.bold: true
                        font.pixelSize: 16
                    }
                }
            }
        }

        ListView {
            id: entries
            width: parent.width
            height: parent.height - header.height - foot.height
            clip: true
            model: drawer.menu.entries
            boundsBehavior: Flickable.StopAtBounds
            delegate: ItemDelegate {
                required property int index
                required property var modelData
                width: entries.width
                height: 52
                onClicked: { drawer.close(); drawer.menu.openEntry(index) }
                contentItem: Row {
                    spacing: 16
                    Icon { name: modelData.icon; color: drawer.config.primaryColor; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        width: entries.width - 120
                        text: modelData.title
                        font.bold: true
                        font.pixelSize: 15
                        color: Theme.textBlack
                        elide: Text.ElideRight
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Icon { name: "arrow_forward_ios"; size: 16; color: drawer.config.primaryColor; anchors.verticalCenter: parent.verticalCenter }
                }
            }
        }

        Column {
            id: foot
            width: parent.width
            padding: 12
            spacing: 8
            Rectangle { width: parent.width - 24; height: 1; color: drawer.config.primaryColor }
            Item {
                width: parent.width - 24
                height: Math.max(terms.implicitHeight, version.implicitHeight)
                Text {
                    id: terms
                    width: parent.width - version.implicitWidth - 8
                    text: "ຂໍ້ກໍານົດ ແລະ ເງື່ອນໄຂການນໍາໃຊ້ "
                    color: Theme.link
                    font.bold: true
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: { drawer.close(); drawer.menu.openTerms() } }
                }
                Text {
                    id: version
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: "ເວິເຊັນ: " + drawer.menu.version
                    color: Theme.notice
                    font.pixelSize: 10
                }
            }
            Row {
                objectName: "shortcutHelpLink"
                width: parent.width - 24
                spacing: 4
                Icon { name: "keyboard"; size: 20; color: Theme.link; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    text: " ປຸ່ມລັດແປ້ນພິມ"
                    color: Theme.link
                    font.bold: true
                    font.pixelSize: 12
                    anchors.verticalCenter: parent.verticalCenter
                }
                TapHandler { onTapped: { drawer.close(); drawer.menu.openShortcuts() } }
            }
            Row {
                width: parent.width - 24
                spacing: 4
                Icon { name: "support_agent"; size: 20; anchors.verticalCenter: parent.verticalCenter }
                Text { text: " ລະບົບມິບັນຫາຕິດຕໍ່ຫາ: "; font.bold: true; font.pixelSize: 12; anchors.verticalCenter: parent.verticalCenter }
                TextEdit {
                    text: drawer.menu.supportPhone
                    readOnly: true
                    selectByMouse: true
                    font.bold: true
                    font.pixelSize: 12
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
    MouseArea {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 36
        z: -1
        onClicked: drawer.menu.openSupport()
    }
}
