import QtQuick

// A radio button or a check box with its title on the right; the whole row is the target.
Item {
    id: row
    property string text
    property bool checked: false
    property bool radio: true
    property color accent: Theme.accent
    signal clicked()
    implicitHeight: Math.max(44, title.implicitHeight + 12)

    Rectangle {
        id: mark
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        radius: row.radio ? 10 : 2
        color: !row.radio && row.checked ? row.accent : "transparent"
        border.width: 2
        border.color: row.checked ? row.accent : Theme.text54
        Rectangle {
            visible: row.radio && row.checked
            anchors.centerIn: parent
            width: 10
            height: 10
            radius: 5
            color: row.accent
        }
        Icon {
            visible: !row.radio && row.checked
            anchors.centerIn: parent
            name: "check"
            size: 16
            color: Theme.onColor
        }
    }
    Text {
        id: title
        anchors.left: mark.right
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: row.text
        font.pixelSize: 15
        color: Theme.text87
        wrapMode: Text.Wrap
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.clicked()
    }
}
