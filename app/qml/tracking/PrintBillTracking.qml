import QtQuick
import "../kit"

// The parcel bill of the chosen shipment, laid out to be captured for the printer. The shipment
// list puts it in its bottom layer, under the list: 375 wide on a window wider than 500, as wide
// as the window otherwise. With no shipment chosen it has no size.
Flickable {
    id: view
    property var bill
    property real windowWidth: 375
    readonly property bool shown: view.bill !== null && view.bill !== undefined && view.bill.hasRecord
    width: shown ? (windowWidth > 500 ? 375 : windowWidth) : 0
    height: shown ? contentHeight : 0
    contentWidth: width
    contentHeight: page.height
    interactive: false
    onBillChanged: if (bill) bill.setCaptureItem(page)

    component Line: Text {
        x: 8
        width: page.width - 16
        topPadding: 8
        font.pixelSize: 24
        font.bold: true
        color: Theme.printInk
        wrapMode: Text.Wrap
    }
    component Rule: Rectangle {
        width: page.width
    }
    component TickRow: Item {
        id: tickRow
        property bool ticked
        property string label
        property int size: 24
        width: page.width
        height: Math.max(box.height, labelText.implicitHeight) + 8
        Rectangle {
            id: box
            x: 8
            y: 8
            width: 40
            height: 40
            radius: 10
            color: Theme.paper
            border.width: 4
            border.color: Theme.printInk
            Icon {
                anchors.centerIn: parent
                visible: tickRow.ticked
                name: "check"
                size: 23
                color: Theme.printInk
                font.bold: true
            }
        }
        Text {
            id: labelText
            anchors.left: box.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 8
            y: 8 + Math.max(0, (box.height - implicitHeight) / 2)
            text: tickRow.label
            font.pixelSize: tickRow.size
            font.bold: true
            color: Theme.printInk
            wrapMode: Text.Wrap
        }
    }

    // What the printer receives, as one picture.
    Rectangle {
        id: page
        objectName: "billCapture"
        width: view.width
        height: view.shown ? column.implicitHeight + 8 : 0
        visible: view.shown
        color: Theme.paper

        Column {
            id: column
            width: parent.width

            // Logo, then the carrier and the QR code at the right.
            Item {
                width: page.width
                height: Math.max(logoBox.height, side.implicitHeight)
                Item {
                    id: logoBox
                    width: 100
                    height: 100
                    Image {
                        anchors.centerIn: parent
                        width: 80
                        height: 80
                        source: view.shown ? view.bill.logoSource : ""
                        sourceSize.width: 160
                        sourceSize.height: 160
                        fillMode: Image.PreserveAspectCrop
                        smooth: true
                    }
                }
                Column {
                    id: side
                    anchors.right: parent.right
                    anchors.left: logoBox.right
                    anchors.leftMargin: 8
                    Text {
                        width: parent.width - 8
                        horizontalAlignment: Text.AlignRight
                        text: view.shown ? view.bill.carrierLine : ""
                        font.pixelSize: 17
                        font.weight: Font.Black
                        color: Theme.printInk
                        wrapMode: Text.Wrap
                    }
                    Item {
                        width: parent.width
                        height: qr.height
                        Image {
                            id: qr
                            objectName: "billQr"
                            anchors.right: parent.right
                            anchors.rightMargin: 8
                            width: view.shown ? view.bill.qrSide : 0
                            height: width
                            source: view.shown ? view.bill.qrSource : ""
                            smooth: false
                            mipmap: false
                        }
                    }
                }
            }
            Line { text: "ຜູ້ຝາກ"; horizontalAlignment: Text.AlignHCenter; font.pixelSize: 35; font.weight: Font.Black }
            Rule { height: 3; color: view.shown ? view.bill.config.primaryColor : Theme.printInk }
            Line { text: view.shown ? view.bill.senderName : "" }
            Line { text: view.shown ? view.bill.senderPhone : "" }
            Item { width: 1; height: 20 }
            Rule { height: 2; color: Theme.divider }
            Line { text: "ຜູ້ຮັບ"; horizontalAlignment: Text.AlignHCenter; font.pixelSize: 35; font.weight: Font.Bold }
            Rule { height: 3; color: view.shown ? view.bill.config.primaryColor : Theme.printInk }
            Line { objectName: "billClientName"; text: view.shown ? view.bill.clientName : "" }
            Line { text: view.shown ? view.bill.clientPhone : "" }
            Line { text: view.shown ? view.bill.clientAddress : "" }
            TickRow { objectName: "tickOrigin"; ticked: view.shown && view.bill.feeAtOrigin; label: "ຈ່າຍຄ່າຝາກຕົ້ນທາງ" }
            TickRow { objectName: "tickDestination"; ticked: view.shown && view.bill.feeAtDestination; label: "ຈ່າຍຄ່າຝາກປາຍທາງ" }
            TickRow { objectName: "tickCod"; ticked: view.shown && view.bill.cashOnDelivery; label: view.shown ? view.bill.codLine : ""; size: 22 }
        }
        Component.onCompleted: if (view.bill) view.bill.setCaptureItem(page)
    }
}
