import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../kit"
import Brisko as Brisko

// The shop's expense categories: one row each with rename and remove, the add button in the
// title bar, and the name field over the list.
Rectangle {
    id: page
    required property Brisko.ExpenseCategoriesState screen
    readonly property var config: screen.config
    color: Theme.background

    AppBar {
        id: bar
        title: "ໝວດລາຍຈ່າຍ"
        background: page.config.primaryColor
        foreground: page.config.onPrimaryColor
        leadingIcon: "arrow_back"
        trailingIcon: "add"
        onLeading: page.screen.back()
        onTrailing: page.screen.addCategory()
    }

    Flickable {
        id: body
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            x: 16
            y: 16
            width: Math.min(body.width - 32, 720)
            spacing: 8

            Text {
                width: parent.width
                text: "ໝວດທີ່ເລືອກໄດ້ເມື່ອບັນທຶກລາຍຈ່າຍ. ລາຍຈ່າຍທີ່ບັນທຶກແລ້ວຍັງຢູ່ໃນໝວດເດີມ."
                font.pixelSize: 14
                color: Theme.text54
                wrapMode: Text.Wrap
            }

            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: page.screen.loading || page.screen.saving
                running: visible
                Material.accent: page.config.primaryColor
            }

            Repeater {
                model: page.screen.categories
                delegate: Rectangle {
                    id: row
                    required property int index
                    required property string modelData
                    objectName: "categoryRow" + index
                    width: column.width
                    height: Math.max(56, nameText.implicitHeight + 20)
                    radius: 8
                    color: Theme.surface
                    border.color: Theme.border
                    Text {
                        id: nameText
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 24 - actions.width - 8
                        text: row.modelData
                        font.pixelSize: 16
                        color: Theme.text87
                        wrapMode: Text.Wrap
                    }
                    Row {
                        id: actions
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        Item {
                            objectName: "renameCategory" + row.index
                            width: 40
                            height: 40
                            Icon { anchors.centerIn: parent; name: "edit"; color: Theme.infoLight }
                            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: page.screen.renameCategory(row.index) }
                        }
                        Item {
                            objectName: "removeCategory" + row.index
                            width: 40
                            height: 40
                            Icon { anchors.centerIn: parent; name: "delete"; color: Theme.alert }
                            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: page.screen.removeCategory(row.index) }
                        }
                    }
                }
            }
        }
    }

    // The name field, over the list.
    Rectangle {
        objectName: "categoryEditor"
        anchors.fill: parent
        z: 6
        visible: page.screen.editing
        color: Theme.scrim
        MouseArea { anchors.fill: parent }
        Rectangle {
            anchors.centerIn: parent
            width: Math.min(480, parent.width - 32)
            height: editor.implicitHeight + 32
            radius: 12
            color: Theme.surface
            Column {
                id: editor
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 10
                Text {
                    width: parent.width
                    text: page.screen.editorTitle
                    font.pixelSize: 18
                    font.bold: true
                    color: Theme.textBlack
                    wrapMode: Text.Wrap
                }
                Column {
                    width: parent.width
                    Text { text: "ຊື່ໝວດ"; font.pixelSize: 12; color: Theme.text54 }
                    TextField {
                        objectName: "categoryName"
                        width: parent.width
                        text: page.screen.editText
                        font.pixelSize: 15
                        focus: page.screen.editing
                        onTextEdited: page.screen.editText = text
                        onAccepted: page.screen.saveEdit()
                    }
                }
                Text {
                    objectName: "categoryError"
                    visible: text.length > 0
                    width: parent.width
                    text: page.screen.editError
                    font.pixelSize: 14
                    color: Theme.error
                    wrapMode: Text.Wrap
                }
                Row {
                    anchors.right: parent.right
                    spacing: 8
                    FilledButton {
                        objectName: "cancelCategory"
                        text: "ຍົກເລີກ"
                        ink: Theme.textAction
                        onClicked: page.screen.cancelEdit()
                    }
                    FilledButton {
                        objectName: "saveCategory"
                        text: "ບັນທຶກ"
                        enabled: !page.screen.saving
                        face: Theme.confirm
                        ink: Theme.onColor
                        onClicked: page.screen.saveEdit()
                    }
                }
            }
        }
    }
}
