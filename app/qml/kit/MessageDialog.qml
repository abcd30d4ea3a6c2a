import QtQuick
import Brisko as Brisko

// The program's plain dialog: an icon, a title, a text and buttons, on a white card.
Rectangle {
    id: dialog
    required property Brisko.DialogContentState screen
    property var route
    width: parent ? parent.width : 360
    implicitHeight: column.implicitHeight + 48
    height: implicitHeight
    radius: 16
    color: Theme.surface

    // Taps on the card itself do not reach the dimmed layer below.
    MouseArea { anchors.fill: parent }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 24
        spacing: 0

        Icon {
            visible: dialog.screen.icon.length > 0
            anchors.horizontalCenter: parent.horizontalCenter
            name: dialog.screen.icon
            size: dialog.screen.iconSize
            color: dialog.screen.iconColor
        }
        Item { width: 1; height: dialog.screen.icon.length > 0 ? 15 : 0 }
        Text {
            visible: dialog.screen.title.length > 0
            width: parent.width
            text: dialog.screen.title
            font.pixelSize: 20
            font.bold: true
            color: Theme.text87
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            bottomPadding: 8
        }
        Text {
            objectName: "dialogHighlight"
            visible: dialog.screen.highlight.length > 0
            width: parent.width
            text: dialog.screen.highlight
            font.pixelSize: 22
            font.bold: true
            color: Theme.text87
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAnywhere
            bottomPadding: 12
        }
        Text {
            width: parent.width
            text: dialog.screen.text
            font.pixelSize: dialog.screen.textSize
            font.bold: dialog.screen.textBold
            color: dialog.screen.textColor
            horizontalAlignment: dialog.screen.textAlignLeft ? Text.AlignLeft : Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 10 }
        Row {
            visible: dialog.screen.buttons.length > 0
            anchors.right: parent.right
            spacing: 8
            Repeater {
                model: dialog.screen.buttons
                delegate: FilledButton {
                    objectName: "dialogButton" + index
                    required property int index
                    required property string modelData
                    readonly property bool primary: index === dialog.screen.primaryButton
                    readonly property bool plain: dialog.screen.buttonColors.length > index
                    text: modelData
                    leadingIcon: dialog.screen.buttonIcons.length > index ? dialog.screen.buttonIcons[index] : ""
                    height: 40
                    fontSize: dialog.screen.buttonFontSize
                    face: primary && !plain ? dialog.screen.primaryColor : Theme.surface
                    ink: plain ? dialog.screen.buttonColors[index] : primary ? Theme.onColor : dialog.screen.primaryColor
                    border.width: 0
                    onClicked: window.navigator.close(dialog.route, index)
                    KeyHint {
                        shown: parent.primary
                        text: window.navigator.keys.dialogAccept.hint
                    }
                }
            }
        }
    }
}
