import QtQuick

// A text field with its label above, its hint inside while empty, and its validation message
// underneath; optionally an icon at its start, and for a password an eye button at its end
// that shows or hides the text.
Column {
    id: field
    property alias text: input.text
    property string label
    property string hint
    property string error
    property bool readOnly: false
    // A read-only text shown whole, on as many lines as it needs.
    property bool wrapped: false
    property int inputHints: Qt.ImhNone
    property alias validator: input.validator
    property alias inputActiveFocus: input.activeFocus
    property color errorColor: Theme.error
    property color accent: Theme.accent
    property string leadingIcon
    property bool password: false
    property bool obscured: true
    // The field that has the keyboard when its dialog opens: typing goes straight into it.
    property bool takesKeyboard: false
    signal edited(string value)
    signal toggleObscure()
    signal accepted()
    spacing: 4

    Text {
        visible: field.label.length > 0
        width: field.width
        text: field.label
        color: field.error.length > 0 ? field.errorColor : input.activeFocus ? field.accent : Theme.fieldLabel
        font.pixelSize: 13
        elide: Text.ElideRight
    }
    Rectangle {
        width: field.width
        height: shown.visible ? Math.max(48, shown.implicitHeight + 24) : 48
        radius: 6
        color: field.readOnly ? Theme.readOnlyFill : Theme.surface
        border.width: input.activeFocus || field.error.length > 0 ? 2 : 1
        border.color: field.error.length > 0 ? field.errorColor : input.activeFocus ? field.accent : Theme.fieldOutline

        Icon {
            id: leading
            visible: field.leadingIcon.length > 0
            name: field.leadingIcon
            color: Theme.text54
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: shown
            visible: field.readOnly && field.wrapped
            anchors.left: input.left
            anchors.right: input.right
            anchors.verticalCenter: parent.verticalCenter
            text: input.text
            color: Theme.text87
            font.pixelSize: 16
            wrapMode: Text.Wrap
        }
        TextInput {
            id: input
            focus: field.takesKeyboard
            // A text put in by the program (an edited record's long name) opens at its start,
            // not scrolled to its end.
            onTextChanged: if (!activeFocus) cursorPosition = 0
            visible: !shown.visible
            anchors.left: leading.visible ? leading.right : parent.left
            anchors.right: eye.visible ? eye.left : parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            echoMode: field.password && field.obscured ? TextInput.Password : TextInput.Normal
            verticalAlignment: TextInput.AlignVCenter
            color: Theme.text87
            selectionColor: Theme.selection
            selectByMouse: true
            clip: true
            readOnly: field.readOnly
            inputMethodHints: field.inputHints
            font.pixelSize: 16
            // Tab and Shift+Tab move through a form's fields in the order they are laid out.
            activeFocusOnTab: !field.readOnly
            onTextEdited: field.edited(text)
            onAccepted: field.accepted()
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                visible: input.text.length === 0
                text: field.hint
                color: Theme.text54
                font.pixelSize: 16
                elide: Text.ElideRight
            }
        }
        Icon {
            id: eye
            objectName: "obscureToggle"
            visible: field.password
            name: field.obscured ? "visibility_off" : "visibility"
            color: Theme.text54
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            MouseArea {
                anchors.fill: parent
                anchors.margins: -8
                cursorShape: Qt.PointingHandCursor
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
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
}
