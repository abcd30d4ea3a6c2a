import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../kit"

// A date text field ("yyyy-MM-dd") with its label above, the same text as its hint, and a
// calendar button at its end; it also takes typing.
Column {
    id: field
    property string label
    property alias text: input.text
    signal edited(string text)
    signal calendar()
    spacing: 0
    Text {
        text: field.label
        font.pixelSize: 12
        color: Theme.text54
    }
    TextField {
        id: input
        width: field.width
        placeholderText: field.label
        font.pixelSize: 15
        rightPadding: 48
        inputMethodHints: Qt.ImhDate
        onTextEdited: field.edited(text)
        Icon {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: "calendar_today"
            color: Theme.fieldIcon
            MouseArea { anchors.fill: parent; anchors.margins: -10; cursorShape: Qt.PointingHandCursor; onClicked: field.calendar() }
        }
    }
}
