import QtQuick

// A filled text field with a leading icon and its validation message underneath.
Column {
    id: field
    property alias text: input.text
    property string hint
    property string icon
    property string error
    property bool password: false
    property bool obscured: true
    property int inputHints: Qt.ImhNone
    property color surfaceColor: Theme.surface
    property color textColor: Theme.textBlack
    property color errorColor: Theme.onColor
    property color errorBorderColor: Theme.onColor
    signal toggleObscure()
    signal edited(string value)
    // Enter in the field.
    signal accepted()
    spacing: 4

    Rectangle {
        width: field.width
        height: 56
        radius: 8
        color: field.surfaceColor
        border.width: field.error.length > 0 ? 2 : 0
        border.color: field.errorBorderColor

        Icon {
            id: leading
            name: field.icon
            color: Theme.text54
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
        }
        TextInput {
            id: input
            // A text put in by the program (an edited record's long name) opens at its start,
            // not scrolled to its end.
            onTextChanged: if (!activeFocus) cursorPosition = 0
            anchors.left: leading.right
            anchors.leftMargin: 8
            anchors.right: eye.visible ? eye.left : parent.right
            anchors.rightMargin: 8
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            verticalAlignment: TextInput.AlignVCenter
            color: field.textColor
            selectionColor: Theme.selection
            selectByMouse: true
            clip: true
            echoMode: field.password && field.obscured ? TextInput.Password : TextInput.Normal
            inputMethodHints: field.inputHints
            font.pixelSize: 16
            // Tab and Shift+Tab move through a form's fields in the order they are laid out.
            activeFocusOnTab: true
            onTextEdited: field.edited(text)
            onAccepted: field.accepted()
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: input.text.length === 0 && !input.activeFocus
                text: field.hint
                color: Theme.text54
                font.pixelSize: 16
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.IBeamCursor
                acceptedButtons: Qt.NoButton
            }
        }
        Icon {
            id: eye
            visible: field.password
            name: field.obscured ? "visibility_off" : "visibility"
            color: Theme.text54
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            MouseArea {
                anchors.fill: parent
                anchors.margins: -8
                onClicked: field.toggleObscure()
            }
        }
    }
    // Once a message has shown, its line stays when it goes, so that the fields below do not
    // jump up as the mistake is put right.
    property bool messageLineKept: false
    onErrorChanged: if (error.length > 0) messageLineKept = true
    Text {
        visible: field.error.length > 0 || field.messageLineKept
        width: field.width
        leftPadding: 12
        text: field.error.length > 0 ? field.error : " "
        color: field.errorColor
        font.bold: true
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
}
