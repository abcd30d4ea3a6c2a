import QtQuick
import "../kit"
import Brisko as Brisko

// A report's range of days: the start and end fields side by side (one above the other on a
// narrow window) and the search button.
Flow {
    id: fields
    required property Brisko.DateRangeState range
    property bool wide: false
    property color buttonColor: Theme.accent
    signal search()
    spacing: 12
    DateField {
        width: fields.wide ? 260 : fields.width
        label: "ເລືອກວັນທີເລີ່ມ"
        text: fields.range.startText
        onEdited: (text) => fields.range.startText = text
        onCalendar: fields.range.pickDate(0)
    }
    DateField {
        width: fields.wide ? 260 : fields.width
        label: "ເລືອກວັນທີສີ້ນສຸດ"
        text: fields.range.endText
        onEdited: (text) => fields.range.endText = text
        onCalendar: fields.range.pickDate(1)
    }
    SearchButton {
        objectName: "searchRange"
        color: fields.buttonColor
        onClicked: fields.search()
    }
}
