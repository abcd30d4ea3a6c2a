import QtQuick
import "../kit"
import Brisko as Brisko

// The keyboard shortcuts, screen by screen, as a bottom sheet.
Rectangle {
    id: sheet
    required property Brisko.ShortcutHelpState screen
    property var route
    implicitHeight: bar.height + body.implicitHeight + 32
    color: Theme.surface
    radius: 16

    MouseArea { anchors.fill: parent }

    AppBar {
        id: bar
        title: "ປຸ່ມລັດແປ້ນພິມ"
        background: sheet.screen.config.primaryColor
        foreground: sheet.screen.config.onPrimaryColor
        leadingIcon: "close"
        onLeading: window.navigator.close(sheet.route)
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: body.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Column {
            id: body
            objectName: "shortcutGroups"
            x: 16
            y: 16
            width: Math.min(sheet.width - 32, 640)
            spacing: 16
            Repeater {
                model: sheet.screen.groups
                delegate: Column {
                    required property var modelData
                    width: body.width
                    spacing: 6
                    Text { text: modelData.title; font.bold: true; font.pixelSize: 16; color: sheet.screen.config.primaryColor }
                    Repeater {
                        model: modelData.entries
                        delegate: Row {
                            required property var modelData
                            spacing: 12
                            Rectangle {
                                width: 110
                                height: keyText.implicitHeight + 8
                                radius: 4
                                color: Theme.keyCap
                                border.width: 1
                                border.color: Theme.borderStrong
                                Text { id: keyText; anchors.centerIn: parent; text: modelData.keys; font.pixelSize: 13; font.bold: true }
                            }
                            Text {
                                width: body.width - 122
                                text: modelData.label
                                font.pixelSize: 14
                                wrapMode: Text.Wrap
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                    }
                }
            }
        }
    }
}
