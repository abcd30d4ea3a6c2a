import QtQuick
import "../kit"
import Brisko as Brisko

// One copy of the receipt. The printable copy is larger and bolder and puts the shop's details
// on rows of their own; the visible copy puts them in one column beside the title.
Column {
    id: body
    property Brisko.ReceiptState screen
    property bool printable: false
    property int titleSize: 20
    property int infoSize: 14
    property int itemSize: 14
    property bool itemBold: false
    property int boxBorder: 1
    property int boxTextSize: 20
    spacing: 6

    // Logo and title (and, on the visible copy, the shop's details in a column).
    Row {
        width: body.width
        spacing: 8
        Item {
            id: logoBox
            width: 100
            height: 100
            Image {
                anchors.centerIn: parent
                width: 80
                height: 80
                source: body.screen.logoSource
                sourceSize.width: 160
                sourceSize.height: 160
                fillMode: Image.PreserveAspectCrop
                smooth: true
            }
        }
        Text {
            width: body.printable ? body.width - logoBox.width - 8 : Math.min(implicitWidth, (body.width - 108) / 2)
            height: logoBox.height
            text: "ບີນຮັບເງິນ"
            font.pixelSize: body.titleSize
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        Column {
            visible: !body.printable
            width: body.printable ? 0 : body.width - logoBox.width - 16 - Math.min(titleMetrics.implicitWidth, (body.width - 108) / 2)
            anchors.verticalCenter: parent.verticalCenter
            Repeater {
                model: body.printable ? [] : [body.screen.shopName, "ເບີໂທ: " + body.screen.phone, "ວັນທີ: " + body.screen.date, "ເວລາ: " + body.screen.time]
                delegate: Text {
                    required property string modelData
                    width: parent.width
                    text: modelData
                    horizontalAlignment: Text.AlignRight
                    font.pixelSize: body.infoSize
                    wrapMode: Text.Wrap
                }
            }
        }
        Text { id: titleMetrics; visible: false; text: "ບີນຮັບເງິນ"; font.pixelSize: body.titleSize; font.bold: true }
    }

    // Printable copy: the shop's details, the date and the time on rows of their own.
    Item {
        visible: body.printable
        width: body.width
        height: visible ? Math.max(shop.implicitHeight, phone.implicitHeight) : 0
        Text { id: shop; objectName: "printableShopName"; width: body.width - phone.implicitWidth - 12; text: body.screen.shopName; font.pixelSize: body.infoSize; font.bold: true; wrapMode: Text.Wrap }
        Text { id: phone; anchors.right: parent.right; text: "ເບີໂທ: " + body.screen.phone; font.pixelSize: body.infoSize; font.bold: true }
    }
    Item {
        visible: body.printable
        width: body.width
        height: visible ? dateText.implicitHeight : 0
        Text { id: dateText; text: "ວັນທີ: " + body.screen.date; font.pixelSize: body.infoSize; font.bold: true }
        Text { anchors.right: parent.right; text: "ເວລາ: " + body.screen.time; font.pixelSize: body.infoSize; font.bold: true }
    }
    Text {
        width: body.width
        text: "ເລກທີ່: " + body.screen.paymentCode
        horizontalAlignment: Text.AlignRight
        font.pixelSize: body.printable ? body.infoSize : body.itemSize
        font.bold: body.printable
        wrapMode: Text.Wrap
    }
    // A sale made while the server could not be reached: printed with the mark that it waits.
    Text {
        objectName: body.printable ? "printableWaitingMark" : "waitingMark"
        visible: body.screen.waiting
        width: body.width
        text: body.screen.waitingText
        horizontalAlignment: Text.AlignRight
        font.pixelSize: body.printable ? body.infoSize : body.itemSize
        font.bold: true
        color: body.printable ? Theme.printInk : Theme.warning
        wrapMode: Text.Wrap
    }
    Rectangle { width: body.width; height: body.printable ? 2 : 1; color: body.printable ? Theme.printInk : Theme.borderStrong }

    // Item lines: the name in half of what the quantity leaves, the quantity, the amount.
    Repeater {
        model: body.screen.items
        delegate: Item {
            required property var modelData
            width: body.width
            height: Math.max(name.implicitHeight, amount.implicitHeight)
            // The amount takes what it needs, up to all but 80 of the name's share: an amount is
            // never cut on narrow paper; the name gives way.
            readonly property real amountWidth: Math.max((width - 50) / 2, Math.min(amount.implicitWidth, width - 50 - 80))
            readonly property real nameWidth: width - 50 - amountWidth
            Text { id: name; width: parent.nameWidth; text: modelData.name; elide: Text.ElideRight; maximumLineCount: 1; font.pixelSize: body.itemSize; font.bold: body.itemBold }
            Text { x: parent.nameWidth; width: 50; text: modelData.quantity; horizontalAlignment: Text.AlignHCenter; font.pixelSize: body.itemSize; font.bold: body.itemBold }
            Text { id: amount; x: parent.nameWidth + 50; width: parent.amountWidth; text: modelData.amount; horizontalAlignment: Text.AlignRight; elide: Text.ElideLeft; font.pixelSize: body.itemSize; font.bold: body.itemBold }
        }
    }

    // Totals: a gap of 10, then five right-aligned lines 4 apart.
    Column {
        width: body.width
        topPadding: 4
        spacing: 4
        Repeater {
            model: body.screen.summary
            delegate: Row {
                required property var modelData
                anchors.right: parent.right
                spacing: 10
                Text { text: modelData.label; font.pixelSize: body.itemSize; font.bold: true }
                Text { text: modelData.amount; font.pixelSize: body.itemSize; font.bold: true; color: modelData.colour }
            }
        }
    }

    Item { width: 1; height: 9 }
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 200
        height: 80
        radius: 12
        color: Theme.paper
        border.width: body.boxBorder
        border.color: Theme.printInk
        Text { anchors.centerIn: parent; text: "ຂອບໃຈ.!"; font.pixelSize: body.boxTextSize; font.bold: true }
    }
}
