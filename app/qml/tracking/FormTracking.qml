import QtQuick
import "../kit"
import Brisko as Brisko

// The shipment form: the sale's goods and price, the recipient, the carrier, the pick-up point
// with its suggestions, the payment terms and the save button.
Rectangle {
    id: page
    required property Brisko.FormTrackingState screen
    readonly property var config: screen.config
    property bool carriersOpen: false
    color: Theme.background

    AppBar {
        id: bar
        title: "ຟອມຈັດສົ່ງ"
        background: page.config.primaryColor
        foreground: page.config.onPrimaryColor
        leadingIcon: "arrow_back"
        onLeading: page.screen.back()
    }

    Flickable {
        objectName: "formScroll"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: form.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: form
            width: Math.min(600, page.width - 32)
            anchors.horizontalCenter: parent.horizontalCenter
            y: 24
            spacing: 16

            LabeledField {
                objectName: "productDetailField"
                width: parent.width
                label: "ຊື້ສີນຄ້າ"
                hint: "ຊື້ສີນຄ້າ"
                readOnly: true
                wrapped: text.length > 0
                text: page.screen.productDetail
                error: page.screen.productDetailError
            }
            LabeledField {
                objectName: "salePriceField"
                width: parent.width
                label: "ລາຄາສີນຄ້າ"
                hint: "ລາຄາສີນຄ້າ"
                readOnly: true
                text: page.screen.salePrice
                error: page.screen.salePriceError
            }
            LabeledField {
                objectName: "clientNameField"
                width: parent.width
                label: "ຊື່ລູກຄ້າ"
                hint: "ຊື່ລູກຄ້າ"
                text: page.screen.clientName
                error: page.screen.clientNameError
                onEdited: value => page.screen.clientName = value
            }
            LabeledField {
                objectName: "clientPhoneField"
                width: parent.width
                label: "ເບິໂທລູກຄ້າ"
                hint: "ເບິໂທລູກຄ້າ"
                inputHints: Qt.ImhDialableCharactersOnly
                text: page.screen.clientPhone
                error: page.screen.clientPhoneError
                onEdited: value => page.screen.clientPhone = value
            }

            // The carrier: a drop-down of the configured carriers.
            Column {
                width: parent.width
                spacing: 4
                readonly property bool failed: page.screen.companyLogisticError.length > 0
                Text {
                    width: parent.width
                    text: "ບໍລິສັດຂົນສົ່ງ"
                    color: parent.failed ? Theme.error : Theme.fieldLabel
                    font.pixelSize: 13
                    elide: Text.ElideRight
                }
                Rectangle {
                    objectName: "carrierField"
                    width: parent.width
                    height: 48
                    radius: 6
                    color: Theme.surface
                    border.width: page.carriersOpen || parent.failed ? 2 : 1
                    border.color: parent.failed ? Theme.error : page.carriersOpen ? Theme.accent : Theme.fieldOutline
                    Text {
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.right: arrow.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: page.screen.logisticIndex >= 0 ? page.screen.companyLogistic : "ເລືອກບໍລິສັດຂົນສົ່ງ"
                        color: page.screen.logisticIndex >= 0 ? Theme.text87 : Theme.text54
                        font.pixelSize: 16
                        elide: Text.ElideRight
                    }
                    Icon {
                        id: arrow
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        name: page.carriersOpen ? "arrow_drop_up" : "arrow_drop_down"
                        color: Theme.text54
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: page.carriersOpen = !page.carriersOpen
                    }
                }
                Rectangle {
                    objectName: "carrierChoices"
                    visible: page.carriersOpen
                    width: parent.width
                    height: carriers.implicitHeight
                    color: Theme.surface
                    border.width: 1
                    border.color: Theme.menuOutline
                    radius: 4
                    Column {
                        id: carriers
                        width: parent.width
                        Repeater {
                            model: page.screen.logisticList
                            delegate: Rectangle {
                                required property string modelData
                                required property int index
                                width: carriers.width
                                height: 44
                                color: index === page.screen.logisticIndex ? Theme.accentTint : chooseArea.pressed ? Theme.pressed : "transparent"
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    x: 16
                                    width: parent.width - 32
                                    text: modelData
                                    font.pixelSize: 15
                                    color: Theme.text87
                                    elide: Text.ElideRight
                                }
                                MouseArea {
                                    id: chooseArea
                                    anchors.fill: parent
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: {
                                        page.screen.chooseLogistic(index)
                                        page.carriersOpen = false
                                    }
                                }
                            }
                        }
                    }
                }
                Text {
                    visible: parent.failed
                    width: parent.width
                    leftPadding: 12
                    text: page.screen.companyLogisticError
                    color: Theme.error
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
            }

            // The pick-up point, with the shop's earlier addresses that contain what was typed.
            Column {
                width: parent.width
                spacing: 0
                LabeledField {
                    objectName: "clientAddressField"
                    width: parent.width
                    label: "ທີ່ຢູ່ສາຂາ, ບ້ານ, ເມືອງ, ແຂວງ"
                    hint: "ທີ່ຢູ່ສາຂາ, ບ້ານ, ເມືອງ, ແຂວງ"
                    text: page.screen.clientAddress
                    error: page.screen.clientAddressError
                    onEdited: value => page.screen.clientAddress = value
                    onAccepted: page.screen.hideSuggestions()
                }
                SuggestionList {
                    objectName: "addressSuggestions"
                    visible: page.screen.suggestionsShown
                    width: parent.width
                    suggestions: page.screen.addressSuggestions
                    onPicked: value => page.screen.pickAddress(value)
                }
            }

            // Shown only for an edited record whose date could not be read.
            LabeledField {
                objectName: "dateOrderField"
                visible: page.screen.dateShown
                width: parent.width
                label: "ວັນທີ"
                hint: "yyyy-MM-dd HH:mm:ss"
                text: page.screen.dateOrder
                error: page.screen.dateOrderError
                onEdited: value => page.screen.dateOrder = value
            }

            // The payment terms.
            Rectangle {
                width: parent.width
                height: terms.implicitHeight + 16
                radius: 8
                color: Theme.surface
                border.width: 1
                border.color: Theme.fieldOutline
                Column {
                    id: terms
                    x: 12
                    y: 8
                    width: parent.width - 24
                    spacing: 4
                    Text {
                        width: parent.width
                        topPadding: 4
                        text: "ເງື່ອນໄຂການຈ່າຍ"
                        font.pixelSize: 16
                        font.bold: true
                        color: Theme.text87
                        wrapMode: Text.Wrap
                    }
                    Rectangle { width: parent.width; height: 1; color: Theme.divider }
                    ChoiceRow {
                        objectName: "codChoice"
                        width: parent.width
                        text: "ຈ່າຍເງິນປາຍທາງ (COD)"
                        accent: page.config.primaryColor
                        checked: page.screen.payOption === page.config.paymentTypes[0]
                        onClicked: page.screen.payOption = page.config.paymentTypes[0]
                    }
                    ChoiceRow {
                        objectName: "transferChoice"
                        width: parent.width
                        text: page.config.paymentTypes[1]
                        accent: page.config.primaryColor
                        checked: page.screen.payOption === page.config.paymentTypes[1]
                        onClicked: page.screen.payOption = page.config.paymentTypes[1]
                    }
                    ChoiceRow {
                        objectName: "shippingFeeBox"
                        width: parent.width
                        radio: false
                        text: "ຈ່າຍຄ່າຂົນສົ່ງປາຍທາງ"
                        accent: page.config.primaryColor
                        checked: page.screen.shippingFeeAtDestination
                        onClicked: page.screen.shippingFeeAtDestination = !checked
                    }
                }
            }

            LostAnswerNote {
                width: parent.width
                visible: page.screen.outcomeUnknown
                text: page.screen.outcomeUnknownText
            }
            FilledButton {
                objectName: "saveButton"
                width: parent.width
                height: 50
                text: "ບັນທຶກ"
                leadingIcon: "save"
                face: page.config.primaryColor
                ink: Theme.onColor
                border.width: 0
                enabled: !page.screen.saving
                onClicked: page.screen.save()
            }
        }
    }
}
