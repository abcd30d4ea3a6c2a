import QtQuick
import "../kit"
import Brisko as Brisko

Rectangle {
    id: page
    required property Brisko.SignupState screen
    color: screen.config.accentColor

    AppBar {
        id: bar
        title: "ລົງທະບຽນ"
        background: page.screen.config.accentColor
        foreground: page.screen.config.onPrimaryColor
        leadingIcon: "arrow_back"
        onLeading: page.screen.back()
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: form.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: form
            width: Math.min(500, page.width) - 48
            anchors.horizontalCenter: parent.horizontalCenter
            y: 24
            spacing: 14

            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                source: "../assets/logo/logo.png"
                width: 100
                height: 100
                sourceSize.width: 200
                sourceSize.height: 200
            }
            FormField {
                width: parent.width
                hint: "ຊື້ຮ້ານ"; icon: "person"
                text: page.screen.name
                error: page.screen.nameError
                onEdited: value => page.screen.name = value
                onAccepted: page.screen.submit()
            }
            FormField {
                width: parent.width
                objectName: "signupPhone"
                hint: "ເບີໂທ"; icon: "phone"
                inputHints: Qt.ImhDialableCharactersOnly
                text: page.screen.phone
                error: page.screen.phoneError
                onEdited: value => page.screen.phone = value
                onAccepted: page.screen.submit()
            }
            FormField {
                width: parent.width
                hint: "ອີເມວ"; icon: "email"
                inputHints: Qt.ImhEmailCharactersOnly
                text: page.screen.email
                error: page.screen.emailError
                onEdited: value => page.screen.email = value
                onAccepted: page.screen.submit()
            }
            FormField {
                width: parent.width
                hint: "ລະຫັດຜ່ານ"; icon: "lock"
                password: true
                obscured: page.screen.obscure
                text: page.screen.password
                error: page.screen.passwordError
                onEdited: value => page.screen.password = value
                onAccepted: page.screen.submit()
                onToggleObscure: page.screen.toggleObscure()
            }
            FilledButton {
                width: parent.width
                height: 55
                text: "ລົງທະບຽນ"
                trailingIcon: "arrow_forward"
                face: page.screen.config.surfaceColor
                ink: page.screen.config.accentColor
                onClicked: page.screen.submit()
            }
        }
    }
}
