import QtQuick
import "../kit"
import Brisko as Brisko

// The edit dialog of the shop's details.
Rectangle {
    id: dialog
    required property Brisko.ProfileDialogState screen
    property var route
    width: parent ? parent.width : 360
    implicitHeight: Math.min(column.implicitHeight + 48, (Window.height > 0 ? Window.height : 800) - 48)
    height: implicitHeight
    radius: 16
    color: Theme.surface

    MouseArea { anchors.fill: parent }

    Flickable {
        anchors.fill: parent
        anchors.margins: 24
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: parent.width
            spacing: 12

            Text {
                width: parent.width
                text: "ແກ້ໄຂຂໍ້ມູນຮ້ານ"
                font.pixelSize: 18
                font.bold: true
                color: Theme.text87
                wrapMode: Text.Wrap
            }
            LabeledField {
                objectName: "profileName"
                takesKeyboard: true
                width: parent.width
                label: "ຊື້ຮ້ານ"
                hint: "ຊື້ຮ້ານ"
                text: dialog.screen.name
                error: dialog.screen.nameError
                onEdited: value => dialog.screen.name = value
            }
            LabeledField {
                objectName: "profilePhone"
                width: parent.width
                label: "ເບີໂທ"
                hint: "ເບີໂທ"
                inputHints: Qt.ImhDigitsOnly
                text: dialog.screen.phone
                error: dialog.screen.phoneError
                onEdited: value => dialog.screen.phone = value
            }
            LabeledField {
                objectName: "profileEmail"
                width: parent.width
                label: "ອີເມວ"
                hint: "ອີເມວ"
                inputHints: Qt.ImhEmailCharactersOnly
                text: dialog.screen.email
                onEdited: value => dialog.screen.email = value
            }
            LabeledField {
                objectName: "profileChannels"
                width: parent.width
                label: "ຊ່ອງທາງສັ່ງຊື້"
                hint: "FB Page, IG Page, WhatsApp, ..."
                text: dialog.screen.platformOrder
                onEdited: value => dialog.screen.platformOrder = value
            }
            Text {
                objectName: "profileFailure"
                visible: text.length > 0
                width: parent.width
                text: dialog.screen.failure
                color: Theme.error
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Flow {
                width: parent.width
                layoutDirection: Qt.RightToLeft
                spacing: 8
                FilledButton {
                    text: "ຢຶນຢັນແກ້ໄຂ"
                    height: 40
                    fontSize: 15
                    face: Theme.primary
                    ink: Theme.onColor
                    border.width: 0
                    onClicked: dialog.screen.confirm()
                    KeyHint { text: window.navigator.keys.dialogAccept.hint }
                }
                FilledButton {
                    text: "ຍົກເລີກ"
                    height: 40
                    fontSize: 15
                    border.width: 0
                    ink: Theme.textAction
                    onClicked: dialog.screen.cancel()
                }
            }
        }
    }
}
