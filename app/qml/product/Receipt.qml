import QtQuick
import QtQuick.Controls
import "../kit"
import Brisko as Brisko

// The receipt: the visible copy over a printable copy laid out at the printer's paper width.
Rectangle {
    id: page
    required property Brisko.ReceiptState screen
    // The keyboard shortcuts by name (a map: their names are not checked here).
    readonly property var keys: screen.keys
    readonly property var config: screen.config
    color: Theme.background

    // The keyboard: Enter starts the next sale, the print shortcut prints; only while nothing
    // lies over the receipt.
    Component.onCompleted: forceActiveFocus()
    Keys.enabled: page.screen.onTop
    Keys.onReturnPressed: page.screen.nextSale()
    Keys.onEnterPressed: page.screen.nextSale()
    Shortcut {
        sequence: page.keys.print.sequence
        enabled: page.screen.onTop
        onActivated: page.screen.print()
    }

    AppBar {
        id: bar
        title: "ບີນຮັບເງິນ"
        background: page.config.primaryColor
        foreground: page.config.onPrimaryColor
    }

    // The printable copy, under the visible one: what the printer receives, as one picture.
    Rectangle {
        id: printable
        objectName: "printableReceipt"
        y: bar.height
        width: page.screen.paperWidth
        height: printableBody.implicitHeight + 20
        color: Theme.paper
        z: -1
        ReceiptBody {
            id: printableBody
            x: 10
            y: 10
            width: parent.width - 20
            screen: page.screen
            printable: true
            titleSize: 35
            infoSize: 20
            itemSize: 20
            itemBold: true
            boxBorder: 3
            boxTextSize: 25
        }
        Component.onCompleted: page.screen.setPrintable(printable)
    }

    // The visible copy, as wide as the window, scrollable.
    Flickable {
        id: visibleCopy
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomBar.top
        contentHeight: visibleBody.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // The paper, as wide as a receipt reads well, centred on a wide window.
        Rectangle {
            id: paperSheet
            width: Math.min(visibleCopy.width, Theme.cardMaxWidth)
            x: (visibleCopy.width - width) / 2
            height: Math.max(visibleCopy.height, visibleCopy.contentHeight)
            color: Theme.paper
        }
        ReceiptBody {
            id: visibleBody
            objectName: "visibleReceipt"
            x: paperSheet.x + 16
            y: 16
            width: paperSheet.width - 32
            screen: page.screen
        }
    }

    Rectangle {
        id: bottomBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 64
        color: page.config.primaryColor
        radius: 16
        Rectangle { anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom; height: 16; color: parent.color }
        Row {
            anchors.fill: parent
            Item {
                width: parent.width / 3
                height: parent.height
                Column {
                    anchors.centerIn: parent
                    spacing: 2
                    Icon { name: "print"; color: page.config.onPrimaryColor; anchors.horizontalCenter: parent.horizontalCenter }
                    Text { text: "ພີມບີນ"; color: page.config.onPrimaryColor; font.pixelSize: 12; font.bold: true; anchors.horizontalCenter: parent.horizontalCenter }
                }
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: page.screen.print() }
                HoverHandler { id: printHover }
                ToolTip.visible: printHover.hovered && page.screen.onTop
                ToolTip.delay: 500
                ToolTip.text: page.keys.print.hint
            }
            Item {
                width: parent.width / 3
                height: parent.height
                Rectangle {
                    anchors.centerIn: parent
                    width: 48; height: 48; radius: 24
                    color: page.config.onPrimaryColor
                    Icon { anchors.centerIn: parent; name: "shopping_cart"; color: page.config.accentColor }
                }
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: page.screen.nextSale() }
                HoverHandler { id: nextHover }
                ToolTip.visible: nextHover.hovered && page.screen.onTop
                ToolTip.delay: 500
                ToolTip.text: page.keys.nextSale.hint
            }
            Item {
                width: parent.width / 3
                height: parent.height
                Column {
                    anchors.centerIn: parent
                    spacing: 2
                    Icon { name: "local_shipping"; color: page.config.onPrimaryColor; anchors.horizontalCenter: parent.horizontalCenter }
                    Text { text: "ຈັດສົ່ງ"; color: page.config.onPrimaryColor; font.pixelSize: 12; font.bold: true; anchors.horizontalCenter: parent.horizontalCenter }
                }
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: page.screen.delivery() }
            }
        }
    }
}
