import QtQuick

// A screen's top bar: a centred title, an optional leading and trailing icon.
Rectangle {
    id: bar
    property string title
    property color background: Theme.primary
    property color foreground: Theme.onColor
    property string leadingIcon
    property string trailingIcon
    property int trailingBadge: 0
    default property alias extra: extraSlot.data
    signal leading()
    signal trailing()

    anchors.left: parent.left
    anchors.right: parent.right
    anchors.top: parent.top
    height: 56
    color: background
    z: 5

    Icon {
        objectName: "appBarLeading"
        visible: bar.leadingIcon.length > 0
        name: bar.leadingIcon
        color: bar.foreground
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        MouseArea { anchors.fill: parent; anchors.margins: -10; onClicked: bar.leading() }
    }
    Text {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 120)
        text: bar.title
        color: bar.foreground
        font.pixelSize: 20
        font.bold: true
        elide: Text.ElideRight
    }
    Item {
        objectName: "appBarTrailing"
        visible: bar.trailingIcon.length > 0
        width: 40
        height: 40
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        Icon {
            anchors.centerIn: parent
            name: bar.trailingIcon
            color: bar.foreground
        }
        Badge {
            count: bar.trailingBadge
            anchors.right: parent.right
            anchors.top: parent.top
        }
        MouseArea { anchors.fill: parent; onClicked: bar.trailing() }
    }
    Item { id: extraSlot; anchors.fill: parent }
}
