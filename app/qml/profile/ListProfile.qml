import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import "../kit"
import Brisko as Brisko

// The settings screen: the shop panel, the carrier panel and the contact panel.
Rectangle {
    id: page
    required property Brisko.ListProfileState screen
    readonly property var config: screen.config
    color: Theme.background

    AppBar {
        id: bar
        title: "ຕັ້ງຄ່າ"
        background: page.config.primaryColor
        foreground: page.config.onPrimaryColor
        leadingIcon: "menu"
        onLeading: drawer.open()
    }

    BusyIndicator {
        anchors.centerIn: body
        visible: !page.screen.hasUser
        running: visible
        Material.accent: page.config.primaryColor
    }

    // One choice of a set: a round mark and its text; a tap picks it.
    component Radio: Row {
        id: radio
        property string text
        property bool selected
        signal picked()
        height: 40
        spacing: 6
        Rectangle {
            width: 20; height: 20; radius: 10
            anchors.verticalCenter: parent.verticalCenter
            border.width: 2
            border.color: radio.selected ? page.config.primaryColor : Theme.text54
            Rectangle {
                anchors.centerIn: parent
                width: 10; height: 10; radius: 5
                visible: radio.selected
                color: page.config.primaryColor
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: radio.text
            font.pixelSize: 15
            color: Theme.text87
        }
        TapHandler { onTapped: radio.picked() }
    }

    component Panel: Rectangle {
        id: panel
        property string icon
        property string title
        default property alias content: panelBody.data
        property alias headerExtra: headerSlot.data
        width: parent ? parent.width : 0
        implicitHeight: panelColumn.implicitHeight + 32
        radius: 12
        color: Theme.surface
        border.width: 1
        border.color: Theme.divider
        Column {
            id: panelColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 16
            spacing: 12
            Item {
                width: parent.width
                height: Math.max(36, headerText.implicitHeight)
                Icon {
                    id: headerIcon
                    name: panel.icon
                    color: page.config.primaryColor
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    id: headerText
                    anchors.left: headerIcon.right
                    anchors.leftMargin: 8
                    anchors.right: headerSlot.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: panel.title
                    font.pixelSize: 17
                    font.bold: true
                    color: Theme.text87
                    wrapMode: Text.Wrap
                }
                Item {
                    id: headerSlot
                    anchors.right: parent.right
                    width: childrenRect.width
                    height: parent.height
                }
            }
            Rectangle { width: parent.width; height: 1; color: Theme.divider }
            Column {
                id: panelBody
                width: parent.width
                spacing: 10
            }
        }
    }

    // A line of a bold label followed by its value; the value can be selected and copied.
    component InfoLine: Flow {
        property string label
        property string value
        property bool boldValue: false
        width: parent ? parent.width : 0
        spacing: 4
        Text { text: parent.label; font.pixelSize: 15; color: Theme.text87 }
        TextEdit {
            width: Math.min(implicitWidth, parent.width)
            text: parent.value
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            font.pixelSize: 15
            font.bold: parent.boldValue
            color: Theme.text87
        }
    }

    Flickable {
        id: body
        objectName: "profileBody"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: footer.top
        visible: page.screen.hasUser
        clip: true
        contentHeight: panels.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { }

        Column {
            id: panels
            width: Math.min(720, body.width - 32)
            x: (body.width - width) / 2
            y: 16
            spacing: 16

            Panel {
                objectName: "shopPanel"
                icon: "store"
                title: "ຂໍ້ມູນຮ້ານ"
                headerExtra: Icon {
                    objectName: "editProfile"
                    name: "edit"
                    color: page.config.primaryColor
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    MouseArea { anchors.fill: parent; anchors.margins: -10; cursorShape: Qt.PointingHandCursor; onClicked: page.screen.editProfile() }
                }

                Item {
                    width: 80; height: 80
                    Image {
                        anchors.fill: parent
                        source: page.screen.logoSource
                        sourceSize.width: 160
                        sourceSize.height: 160
                        cache: false
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 40
                        color: Theme.logoScrimStrong
                        Icon { anchors.centerIn: parent; name: "photo_camera"; color: Theme.onColor }
                        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: page.screen.changeLogo() }
                    }
                }
                InfoLine { label: "ຊື້ຮ້ານ: "; value: page.screen.shopName }
                InfoLine { label: "ເບີໂທ: "; value: page.screen.shopPhone }
                Flow {
                    width: parent.width
                    spacing: 8
                    Text {
                        height: 40
                        verticalAlignment: Text.AlignVCenter
                        text: "ເລຶອກປະເພດເຄື່ອງພິມ: "
                        font.pixelSize: 15
                        color: Theme.text87
                    }
                    Repeater {
                        model: page.screen.printerOptions
                        delegate: Radio {
                            required property var modelData
                            objectName: "printerType" + modelData.value
                            text: modelData.label
                            selected: page.screen.printerChoice === modelData.value
                            onPicked: page.screen.choosePrinter(modelData.value)
                        }
                    }
                }
                Flow {
                    width: parent.width
                    spacing: 8
                    Text {
                        height: 40
                        verticalAlignment: Text.AlignVCenter
                        text: "ຂະໜາດເຈ້ຍ: "
                        font.pixelSize: 15
                        color: Theme.text87
                    }
                    Repeater {
                        model: [58, 80]
                        delegate: Radio {
                            required property int modelData
                            objectName: "paper" + modelData
                            text: modelData + " ມມ"
                            selected: page.screen.paperMillimetres === modelData
                            onPicked: page.screen.choosePaper(modelData)
                        }
                    }
                }
                Column {
                    id: network
                    objectName: "networkPrinter"
                    visible: page.screen.networkChosen
                    width: parent.width
                    spacing: 8
                    // Stacked when the address, the port and the button do not fit on one line.
                    readonly property bool stacked: width < 520
                    Flow {
                        width: parent.width
                        spacing: 8
                        LabeledField {
                            id: hostField
                            objectName: "networkHost"
                            width: network.stacked ? network.width : network.width - portField.width - saveButton.width - 16
                            label: "ທີ່ຢູ່ເຄື່ອງພິມ (IP)"
                            hint: "192.168.1.100"
                            text: page.screen.networkHost
                            inputHints: Qt.ImhNoAutoUppercase | Qt.ImhUrlCharactersOnly
                            error: page.screen.networkSaved ? "" : page.screen.networkMessage
                            onAccepted: page.screen.saveNetworkPrinter(hostField.text, portField.text)
                        }
                        LabeledField {
                            id: portField
                            objectName: "networkPort"
                            width: 110
                            label: "ພອດ"
                            hint: "9100"
                            text: page.screen.networkPort
                            inputHints: Qt.ImhDigitsOnly
                            onAccepted: page.screen.saveNetworkPrinter(hostField.text, portField.text)
                        }
                        // The button lines up with the boxes, under the labels.
                        Item {
                            width: saveButton.width
                            height: portField.height
                            FilledButton {
                                id: saveButton
                                objectName: "saveNetworkPrinter"
                                anchors.bottom: parent.bottom
                                height: 48
                                fontSize: 14
                                text: "ບັນທຶກ"
                                onClicked: page.screen.saveNetworkPrinter(hostField.text, portField.text)
                            }
                        }
                    }
                    Text {
                        objectName: "networkSaved"
                        visible: page.screen.networkSaved
                        text: page.screen.networkMessage
                        font.pixelSize: 13
                        color: Theme.positive
                    }
                }
            }

            Panel {
                objectName: "carrierPanel"
                icon: "local_shipping"
                title: "ເຊື່ອມຕໍ່ກັບຂົນສົ່ງ"

                Repeater {
                    model: page.screen.carriers
                    delegate: Item {
                        id: row
                        required property int index
                        required property var modelData
                        width: parent ? parent.width : 0
                        // The button goes under the title when both do not fit on one line.
                        readonly property bool stacked: rowTitle.implicitWidth + button.implicitWidth + 12 > width
                        height: stacked ? rowTitle.height + 8 + button.height : Math.max(rowTitle.height, button.height)
                        Text {
                            id: rowTitle
                            width: row.stacked ? row.width : row.width - button.width - 12
                            anchors.verticalCenter: row.stacked ? undefined : parent.verticalCenter
                            text: row.modelData.title
                            font.pixelSize: 15
                            font.bold: true
                            color: Theme.text87
                            wrapMode: Text.Wrap
                        }
                        FilledButton {
                            id: button
                            objectName: "carrierButton" + row.index
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            height: 40
                            fontSize: 14
                            border.width: 0
                            text: row.modelData.connected ? "ເຊື່ອມຕໍ່ແລ້ວ" : "ປິດເຊື່ອມຕໍ່"
                            face: row.modelData.connected ? Theme.positive : Theme.inactive
                            ink: Theme.onColor
                            onClicked: page.screen.openCarrier(row.index)
                        }
                    }
                }
            }

            Panel {
                objectName: "contactPanel"
                icon: "contact_phone"
                title: "ຕິດຕໍ່ພົວພັນຜູ້ດູແລລະບົບ"

                InfoLine { label: "ອີເມລ: "; value: page.config.supportEmail; boldValue: true }
                InfoLine { label: "ເບີໂທ/ WhatsApp: "; value: page.config.supportPhone; boldValue: true }
            }
        }
    }

    FooterBar {
        id: footer
        menu: page.screen.menuFooter
        config: page.config
    }

    MenuLeftDrawer {
        id: drawer
        menu: page.screen.menuLeft
        config: page.config
    }
}
