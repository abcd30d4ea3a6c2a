import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../kit"
import Brisko as Brisko

// A notice screen: the top bar with the way back home, the loading indicator, the empty text,
// or the rows drawn by `card`.
Rectangle {
    id: page
    required property Brisko.NoticeListState screen
    readonly property var config: screen.config
    property string title
    property string emptyText
    property Component card
    color: Theme.background

    AppBar {
        id: bar
        title: page.title
        background: page.config.primaryColor
        foreground: page.config.onPrimaryColor
        leadingIcon: "arrow_back"
        onLeading: page.screen.back()
    }

    BusyIndicator {
        anchors.centerIn: body
        visible: page.screen.loading
        running: visible
        Material.accent: page.config.primaryColor
    }

    Item {
        id: body
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: !page.screen.loading

        Text {
            objectName: "emptyText"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 32)
            visible: page.screen.rows.count === 0
            text: page.emptyText
            font.pixelSize: 16
            font.bold: true
            color: Theme.text87
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }

        ListView {
            id: list
            objectName: "noticeList"
            anchors.fill: parent
            visible: page.screen.rows.count > 0
            clip: true
            topMargin: 8
            bottomMargin: 16
            spacing: 8
            boundsBehavior: Flickable.StopAtBounds
            model: page.screen.rows
            delegate: page.card
            ScrollBar.vertical: ScrollBar { }
        }
    }
}
