import QtQuick
import "../kit"
import Brisko as Brisko

// The product form: six fields, the unit suggestions and the save button.
Rectangle {
    id: page
    required property Brisko.FormProductState screen
    readonly property var config: screen.config
    color: Theme.background

    AppBar {
        id: bar
        title: "ເພິ່ມສີນຄ້າ"
        background: page.config.primaryColor
        foreground: page.config.onPrimaryColor
        leadingIcon: "arrow_back"
        onLeading: page.screen.back()
    }

    Flickable {
        id: flick
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: footer.top
        contentHeight: form.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // Once the form has been laid out again around the suggestions.
        Timer {
            id: revealLater
            interval: 0
            onTriggered: flick.reveal(suggestions)
        }
        function reveal(item: Item) {
            if (!item.visible)
                return;
            const bottom = item.mapToItem(flick.contentItem, 0, item.height).y + 16;
            if (bottom > flick.contentY + flick.height)
                flick.contentY = Math.min(bottom, flick.contentHeight) - flick.height;
        }

        Column {
            id: form
            width: Math.min(560, page.width - 32)
            anchors.horizontalCenter: parent.horizontalCenter
            y: 24
            spacing: 14

            LabeledField {
                objectName: "nameField"
                width: parent.width
                label: "ຊື້ສີນຄ້າ"
                hint: "ຊື້ສີນຄ້າ"
                text: page.screen.name
                error: page.screen.nameError
                onEdited: value => page.screen.name = value
            }
            LabeledField {
                width: parent.width
                label: "ລະຫັດສີນຄ້າ"
                hint: "ລະຫັດສີນຄ້າ"
                text: page.screen.code
                error: page.screen.codeError
                onEdited: value => page.screen.code = value
            }
            LabeledField {
                objectName: "buyPriceField"
                width: parent.width
                label: "ລາຄາຊື້"
                hint: "ລາຄາຊື້"
                inputHints: Qt.ImhDigitsOnly
                text: page.screen.buyPrice
                error: page.screen.buyPriceError
                onEdited: value => page.screen.buyPrice = value
            }
            LabeledField {
                width: parent.width
                label: "ລາຄາຂາຍ"
                hint: "ລາຄາຂາຍ"
                inputHints: Qt.ImhDigitsOnly
                text: page.screen.salePrice
                error: page.screen.salePriceError
                onEdited: value => page.screen.salePrice = value
            }
            LabeledField {
                width: parent.width
                label: "ຈຳນວນ"
                hint: "ຈຳນວນ"
                inputHints: Qt.ImhDigitsOnly
                text: page.screen.quantity
                error: page.screen.quantityError
                onEdited: value => page.screen.quantity = value
            }
            Column {
                width: parent.width
                spacing: 0
                LabeledField {
                    objectName: "unitField"
                    width: parent.width
                    label: "ຫົວໜ່ວຍ"
                    hint: "ຫົວໜ່ວຍ"
                    text: page.screen.unit
                    error: page.screen.unitError
                    onEdited: value => page.screen.unit = value
                    onAccepted: page.screen.hideSuggestions()
                }
                // The shop's own units that contain what was typed.
                // Scrolled into view as it opens or grows, so that it never lies below the
                // visible part of the form, behind the bottom bar.
                SuggestionList {
                    id: suggestions
                    objectName: "unitSuggestions"
                    visible: page.screen.suggestionsShown
                    onVisibleChanged: revealLater.restart()
                    onHeightChanged: revealLater.restart()
                    width: parent.width
                    suggestions: page.screen.unitSuggestions
                    onPicked: value => page.screen.pickUnit(value)
                }
            }
            FilledButton {
                width: parent.width
                height: 50
                text: "ບັນທຶກ"
                leadingIcon: "save"
                face: page.config.primaryColor
                ink: Theme.onColor
                border.width: 0
                onClicked: page.screen.save()
            }
        }
    }

    FooterBar {
        id: footer
        menu: page.screen.menuFooter
        config: page.config
    }
}
