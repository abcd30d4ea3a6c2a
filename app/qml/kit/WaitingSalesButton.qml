import QtQuick

// The app bar's button to the sales made offline that wait to be sent, with their count; shown
// only while some wait.
Item {
    id: button
    property int count: 0
    property color foreground: Theme.onColor
    signal clicked()
    objectName: "waitingSalesButton"
    visible: count > 0
    width: 40
    height: 40
    Icon { anchors.centerIn: parent; name: "cloud_upload"; color: button.foreground }
    Badge { objectName: "waitingSalesBadge"; count: button.count; anchors.right: parent.right; anchors.top: parent.top }
    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: button.clicked() }
}
