import QtQuick
import "../kit"
import Brisko as Brisko

// The carrier account form, in its dialog: a white box of 350 by 350 that scrolls when its
// content is taller.
Item {
    id: dialog
    required property Brisko.FormLogisticsState screen
    property var route
    width: parent ? parent.width : 350
    // 350 high, and taller once the messages under the fields show, so that the button is
    // never cut off; it scrolls only when the window is too low for all of it.
    implicitHeight: Math.max(350, Math.min(column.implicitHeight + 40, window.height - 80))
    height: implicitHeight

    Rectangle {
        id: card
        width: Math.min(350, dialog.width)
        height: parent.height
        anchors.horizontalCenter: parent.horizontalCenter
        radius: 16
        color: Theme.surface

        MouseArea { anchors.fill: parent }

        Flickable {
            id: scroller
            objectName: "logisticsScroller"
            anchors.fill: parent
            anchors.margins: 20
            contentHeight: column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: column
                width: scroller.width
                spacing: 12

                Text {
                    width: parent.width
                    text: "ເຊຶ່ອມຕໍ່ກັບຂົນສົງ" + dialog.screen.logisticsName
                    font.pixelSize: 17
                    font.bold: true
                    color: Theme.text87
                    wrapMode: Text.Wrap
                }
                Rectangle { width: parent.width; height: 1; color: Theme.divider }
                LabeledField {
                    objectName: "carrierLogin"
                    takesKeyboard: true
                    width: parent.width
                    label: "ຊື່ຜູ້ ຫຼຶ ເບີໂທ"
                    hint: "ຊື່ຜູ້ ຫຼຶ ເບີໂທ"
                    leadingIcon: "person"
                    text: dialog.screen.login
                    error: dialog.screen.loginError
                    onEdited: value => dialog.screen.login = value
                }
                LabeledField {
                    objectName: "carrierPassword"
                    width: parent.width
                    label: "ລະຫັດຜ່ານ"
                    hint: "ປ້ອນລະຫັດຜ່ານ"
                    leadingIcon: "lock"
                    password: true
                    obscured: dialog.screen.obscure
                    text: dialog.screen.password
                    error: dialog.screen.passwordError
                    onEdited: value => dialog.screen.password = value
                    onToggleObscure: dialog.screen.toggleObscure()
                }
                FilledButton {
                    objectName: "carrierConnect"
                    width: parent.width
                    height: 44
                    text: "ເຊື່ອມຕໍ່"
                    face: Theme.primary
                    ink: Theme.onColor
                    border.width: 0
                    onClicked: dialog.screen.submit()
                    KeyHint { text: window.navigator.keys.dialogAccept.hint }
                }
            }
        }
    }
}
