import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../kit"

// A date text field ("yyyy-MM-dd") with its label and a calendar button at its end; it also
// takes typing.
TextField {
    id: field
    property string label
    signal edited(string text)
    signal calendar()
    placeholderText: label
    font.pixelSize: 15
    rightPadding: 48
    inputMethodHints: Qt.ImhDate
    onTextEdited: field.edited(text)
    Icon {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "calendar_today"
        color: "#757575"
        MouseArea { anchors.fill: parent; anchors.margins: -10; cursorShape: Qt.PointingHandCursor; onClicked: field.calendar() }
    }
}
