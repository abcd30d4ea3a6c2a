import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../kit"
import Brisko as Brisko

// The sales made offline that wait to be sent: one card each, oldest first; a refused one with
// the server's reason and its two buttons.
Rectangle {
    id: page
    required property Brisko.WaitingSalesState screen
    readonly property var config: screen.config
    color: Theme.background

    AppBar {
        id: bar
        title: "ການຂາຍທີ່ລໍຖ້າສົ່ງ"
        background: page.config.primaryColor
        foreground: page.config.onPrimaryColor
        leadingIcon: "arrow_back"
        onLeading: page.screen.back()
    }

    Text {
        anchors.centerIn: list
        visible: page.screen.rows.length === 0
        text: "ບໍ່ມີຂໍ້ມູນ"
        font.pixelSize: 16
        color: Theme.text54
    }

    ListView {
        id: list
        objectName: "waitingSalesList"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        clip: true
        spacing: 8
        model: page.screen.rows
        boundsBehavior: Flickable.StopAtBounds
        delegate: Rectangle {
            id: card
            required property var modelData
            required property int index
            objectName: "waitingSale" + index
            width: list.width
            height: content.implicitHeight + 24
            radius: 6
            color: Theme.surface
            border.width: 1
            border.color: Theme.divider
            Column {
                id: content
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 12
                spacing: 6
                Text { width: parent.width; text: card.modelData.timeText; font.pixelSize: 15; font.bold: true; wrapMode: Text.Wrap }
                Text { width: parent.width; text: card.modelData.totalText; font.pixelSize: 15; color: Theme.primary; wrapMode: Text.Wrap }
                Text {
                    objectName: "waitingSaleReason"
                    width: parent.width
                    text: card.modelData.reasonText
                    font.pixelSize: 14
                    color: card.modelData.refused ? Theme.error : Theme.warning
                    wrapMode: Text.Wrap
                }
                Row {
                    visible: card.modelData.refused
                    spacing: 12
                    FilledButton {
                        objectName: "sendAgainButton"
                        height: 40
                        text: "ສົ່ງອີກຄັ້ງ"
                        leadingIcon: "cloud_upload"
                        face: Theme.confirm
                        ink: Theme.onColor
                        enabled: !page.screen.sending
                        onClicked: page.screen.sendAgain(card.modelData.id)
                    }
                    FilledButton {
                        objectName: "discardButton"
                        height: 40
                        text: "ລຶບ"
                        leadingIcon: "delete"
                        face: Theme.primary
                        ink: Theme.onColor
                        onClicked: page.screen.discard(card.modelData.id)
                    }
                }
            }
        }
        ScrollBar.vertical: ScrollBar { }
    }
}
