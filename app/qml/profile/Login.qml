import QtQuick
import "../kit"
import Brisko as Brisko

Rectangle {
    id: page
    required property Brisko.LoginState screen
    color: screen.config.accentColor

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, form.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: form
            width: Math.min(500, page.width) - 48
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(24, (page.height - implicitHeight) / 2)
            spacing: 16

            Image {
                objectName: "loginLogo"
                anchors.horizontalCenter: parent.horizontalCenter
                source: page.screen.logoSource
                width: 100
                height: 100
                sourceSize.width: 200
                sourceSize.height: 200
                smooth: true
            }
            FormField {
                objectName: "loginEmail"
                width: parent.width
                hint: "ອີເມວ ຫຼື ເບີໂທ"
                icon: "person"
                text: page.screen.email
                error: page.screen.emailError
                onEdited: value => page.screen.email = value
                onAccepted: page.screen.submit()
            }
            FormField {
                objectName: "loginPassword"
                width: parent.width
                hint: "ລະຫັດຜ່ານ"
                icon: "lock"
                password: true
                obscured: page.screen.obscure
                text: page.screen.password
                error: page.screen.passwordError
                onEdited: value => page.screen.password = value
                onAccepted: page.screen.submit()
                onToggleObscure: page.screen.toggleObscure()
            }
            Row {
                spacing: 4
                CheckMark {
                    id: rememberBox
                    checked: page.screen.rememberChecked
                    color: page.screen.config.onPrimaryColor
                    onToggled: checked => page.screen.setRememberChecked(checked)
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    width: form.width - rememberBox.width - 4
                    text: "ຈື່ຂ້ອຍໄວ້ເພື່ອເຂົ້າສູ່ລະບົບຄັ້ງຕໍ່ໄປ."
                    color: page.screen.config.onPrimaryColor
                    font.bold: true
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            FilledButton {
                width: parent.width
                height: 55
                text: "ເຂົ້າລະບົບ"
                face: page.screen.config.surfaceColor
                ink: page.screen.config.accentColor
                onClicked: page.screen.submit()
            }
            Row {
                width: parent.width
                spacing: 8
                Rectangle { width: (parent.width - orText.width) / 2 - 8; height: 1; color: page.screen.config.onPrimaryColor; anchors.verticalCenter: parent.verticalCenter }
                Text { id: orText; text: "ຫຼື  ລົງທະບຽນ"; color: page.screen.config.onPrimaryColor; font.pixelSize: 14 }
                Rectangle { width: (parent.width - orText.width) / 2 - 8; height: 1; color: page.screen.config.onPrimaryColor; anchors.verticalCenter: parent.verticalCenter }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 2
                Text { text: "ຍັງບໍ່ມີບັນຊີ? "; color: page.screen.config.onPrimaryColor; font.pixelSize: 14; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    text: "ກົດລົງທະບຽນ"
                    color: page.screen.config.onPrimaryColor
                    font.bold: true
                    font.underline: true
                    font.pixelSize: 14
                    anchors.verticalCenter: parent.verticalCenter
                    MouseArea { anchors.fill: parent; anchors.margins: -6; cursorShape: Qt.PointingHandCursor; onClicked: page.screen.openSignup() }
                }
                Icon { name: "double_arrow"; size: 18; color: page.screen.config.onPrimaryColor; anchors.verticalCenter: parent.verticalCenter }
            }
        }
    }
}
