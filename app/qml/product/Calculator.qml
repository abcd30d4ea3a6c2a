import QtQuick
import QtQuick.Controls
import "../kit"
import Brisko as Brisko

// The calculator keypad, in a bottom sheet 65 % of the window high.
Rectangle {
    id: sheet
    required property Brisko.CalculatorState screen
    property var route
    implicitHeight: window.height * 0.65
    color: Theme.surface
    radius: 16
    // The keyboard works the keypad: digits, operators, Enter for "=", Backspace and Delete.
    focus: true
    Keys.onPressed: event => event.accepted = sheet.screen.pressKey(event.key, event.text)

    MouseArea { anchors.fill: parent }

    Column {
        id: display
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 4
        Rectangle { width: 40; height: 4; radius: 2; color: Theme.borderStrong; anchors.horizontalCenter: parent.horizontalCenter }
        Text {
            width: parent.width
            text: sheet.screen.expression
            horizontalAlignment: Text.AlignRight
            font.pixelSize: 16
            color: Theme.text54
            elide: Text.ElideLeft
        }
        Text {
            objectName: "calculatorDisplay"
            width: parent.width
            text: sheet.screen.display
            horizontalAlignment: Text.AlignRight
            font.pixelSize: 34
            font.bold: true
            elide: Text.ElideLeft
        }
    }

    Grid {
        id: keypad
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: display.bottom
        anchors.bottom: parent.bottom
        anchors.margins: 12
        columns: 4
        spacing: 8
        readonly property real keyWidth: (width - spacing * 3) / 4
        readonly property real keyHeight: (height - spacing * 4) / 5
        Repeater {
            model: sheet.screen.keys
            delegate: Rectangle {
                required property string modelData
                required property int index
                readonly property bool operator: "÷×−+=".indexOf(modelData) >= 0
                width: keypad.keyWidth
                height: keypad.keyHeight
                radius: 8
                color: keyArea.pressed ? Qt.darker(face, 1.15) : face
                readonly property color face: modelData === "=" ? Theme.accent : operator ? Theme.accentTint : Theme.softFill
                Text {
                    anchors.centerIn: parent
                    text: parent.modelData
                    font.pixelSize: 22
                    font.bold: true
                    color: parent.modelData === "=" ? Theme.onColor : parent.operator ? Theme.accent : Theme.text87
                }
                MouseArea {
                    id: keyArea
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    hoverEnabled: true
                    onClicked: sheet.screen.press(parent.modelData)
                }
                ToolTip.visible: keyArea.containsMouse && ToolTip.text.length > 0
                ToolTip.delay: 500
                ToolTip.text: sheet.screen.keyHints[index] ?? ""

            }
        }
    }
}
