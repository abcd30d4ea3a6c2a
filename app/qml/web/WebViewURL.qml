import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../kit"
import Brisko as Brisko

// A carrier's page under the program's bar; an address that is not a web page, or a build
// without a browser, shows why instead. While the program reads the page, the waiting dialog covers everything.
Rectangle {
    id: page
    required property Brisko.WebViewURLState screen
    readonly property var config: screen.config
    color: Theme.background
    focus: true

    Keys.onBackPressed: page.screen.goBack()
    Keys.onEscapePressed: page.screen.goBack()

    // The browser's page fills the screen under the bar.
    Item {
        id: pageArea
        objectName: "pageArea"
        visible: page.screen.validUrl && !page.screen.browserMissing
        anchors.fill: parent
        Component.onCompleted: page.screen.attachPage(pageArea)
    }

    Column {
        objectName: "invalidAddress"
        visible: !page.screen.validUrl || page.screen.browserMissing
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 8
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "ເຊຶ່ອມຕໍ່ກັບລະບົບ" + page.screen.title + "ບໍ່ໄດ້.!"
            color: Theme.notice
            font.pixelSize: 16
            font.bold: true
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "ເຂົ້າໄປຕິດຕາມ ຫຼື ເອົາລະຫັດໃນແອັບ " + page.screen.title
            color: Theme.text87
            font.pixelSize: 14
        }
    }

    // The bar: 60 high with 6 of inner space, the back arrow and the centred title.
    Rectangle {
        objectName: "webBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 60
        color: page.config.primaryColor
        Item {
            anchors.fill: parent
            anchors.margins: 6
            Item {
                objectName: "backArrow"
                width: 48
                height: parent.height
                anchors.left: parent.left
                Icon {
                    anchors.centerIn: parent
                    name: "arrow_back"
                    color: Theme.onColor
                }
                MouseArea { anchors.fill: parent; onClicked: page.screen.goBack() }
            }
            Text {
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 112)
                text: page.screen.title
                color: Theme.onColor
                font.pixelSize: 18
                font.bold: true
                elide: Text.ElideRight
            }
        }
    }

    BusyIndicator {
        objectName: "pageLoading"
        anchors.centerIn: parent
        visible: page.screen.validUrl && page.screen.loading
        running: visible
        Material.accent: page.config.primaryColor
    }

    // The waiting dialog: taps anywhere go nowhere, and going back waits for it.
    Rectangle {
        objectName: "waitingDialog"
        anchors.fill: parent
        visible: page.screen.waiting
        color: Theme.waitingScrim
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; hoverEnabled: true; onWheel: (wheel) => wheel.accepted = true }
        Rectangle {
            anchors.centerIn: parent
            width: Math.min(parent.width - 80, 360)
            height: 96
            radius: 16
            color: Theme.surface
            Row {
                anchors.centerIn: parent
                spacing: 20
                BusyIndicator { running: parent.visible; width: 48; height: 48; Material.accent: page.config.primaryColor }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "ກະລຸນາລໍຖ້າ, ກຳລັງໂຫຼດ..."
                    color: Theme.textBlack
                    font.pixelSize: 16
                    font.weight: Font.Medium
                }
            }
        }
    }
}
