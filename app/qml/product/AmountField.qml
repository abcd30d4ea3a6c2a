import QtQuick
import "../kit"

// An amount field of the payment screen: its label above, the grouped amount inside. What the
// user types goes to the screen, which keeps the digits, groups them and hands back the text.
Column {
    id: field
    property string label
    property string value
    property bool editable: true
    property string trailingIcon
    signal edited(string typed)
    signal trailing()
    signal accepted()

    function takeFocus() { input.forceActiveFocus() }
    spacing: 4

    Text { text: field.label; font.pixelSize: 13; color: field.editable ? Theme.text87 : Theme.text38 }
    Rectangle {
        width: field.width
        height: 52
        radius: 8
        color: field.editable ? Theme.surface : Theme.disabledFill
        border.width: 1
        border.color: input.activeFocus ? Theme.accent : Theme.borderStrong
        TextInput {
            id: input
            objectName: "amountInput"
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.right: trail.visible ? trail.left : parent.right
            anchors.rightMargin: 8
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            verticalAlignment: TextInput.AlignVCenter
            text: field.value
            readOnly: !field.editable
            color: field.editable ? Theme.textBlack : Theme.text54
            selectByMouse: true
            clip: true
            activeFocusOnTab: true
            inputMethodHints: Qt.ImhDigitsOnly
            // Reached by the keyboard, the amount is selected: what is typed replaces it.
            onActiveFocusChanged: if (activeFocus) selectAll()
            onAccepted: field.accepted()
            font.pixelSize: 18
            onTextEdited: {
                field.edited(text)
                text = Qt.binding(function() { return field.value })
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: input.text.length === 0
                text: field.label
                color: Theme.text54
                font.pixelSize: 16
            }
        }
        Rectangle {
            id: trail
            visible: field.trailingIcon.length > 0
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            radius: 8
            color: trailArea.pressed ? Theme.accentTintPressed : Theme.accentTint
            Icon { anchors.centerIn: parent; name: field.trailingIcon; color: Theme.accent }
            MouseArea { id: trailArea; anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: field.trailing() }
        }
    }
}
