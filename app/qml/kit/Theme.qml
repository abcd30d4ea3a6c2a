pragma Singleton
import QtQuick

// The program's fonts and colours. Every layout takes its colours from here; this is the one
// file that spells colours out.
QtObject {
    readonly property string fontFamily: "Noto Sans Lao"
    readonly property string iconFamily: "Material Icons"

    // Text and icons on light surfaces: black at the usual strengths.
    readonly property color textBlack: "black"          // full black: menu entries, headings on amber, totals, typed amounts
    readonly property color text87: "#DE000000"         // primary text and titles
    readonly property color text54: "#8A000000"         // secondary text, hints, icons
    readonly property color fieldLabel: "#99000000"     // a text field's label while it has no focus
    readonly property color text38: "#61000000"         // disabled text
    readonly property color text26: "#42000000"         // calendar days that cannot be picked
    readonly property color onColor: "white"            // text and icons on a coloured fill

    // Surfaces and fills.
    readonly property color surface: "white"            // cards, dialogs, sheets, menus, fields, plain buttons
    readonly property color background: "#F5F5F5"       // a page behind its cards
    readonly property color softFill: "#F5F5F5"         // a grey fill on a white card: calculator keys, a filled field
    readonly property color pressed: "#EEEEEE"          // a white entry or button while pressed
    readonly property color keyCap: "#EEEEEE"           // a key drawn in the shortcut help
    readonly property color selectedRow: "#D7CCC8"      // the highlighted or chosen row of a list
    readonly property color readOnlyFill: "#F2F2F2"     // a text field that cannot be edited
    readonly property color disabledFill: "#E0E0E0"     // an amount field that cannot be edited
    readonly property color stripe: "#E0E0E0"           // the number strip of a sale row
    readonly property color stripeLight: "#F0F0F0"      // the totals strip of a sale row
    readonly property color pendingCardFill: "#B0BEC5"  // a status totals card while loading, failed or empty

    // What goes to the printer: receipts and shipping bills.
    readonly property color paper: "white"
    readonly property color printInk: "black"

    // Lines and outlines.
    readonly property color divider: "#1F000000"        // rules, and the outline of list cards
    readonly property color border: "#E0E0E0"           // grey rules, and the outline of panels and tiles
    readonly property color dividerLight: "#F0F0F0"     // the rule between printers in the printer sheet
    readonly property color borderStrong: "#BDBDBD"     // outlines of pill buttons, keys, amount and search fields; grab handle
    readonly property color fieldOutline: "#61000000"   // a text field's outline at rest, and the box around terms
    readonly property color menuOutline: "#33000000"    // popup menus, suggestion and choice lists
    readonly property color menuEdge: "#61000000"       // a pop-up menu's outline, over its shadow
    readonly property color buttonOutline: Qt.rgba(0, 0, 0, 0.12) // a filled button without focus
    readonly property color focusRing: "#1565C0"        // a filled button reached with Tab
    readonly property color figureCardOutline: "#90A4AE" // a status totals card showing its figures
    readonly property color fieldIcon: "#757575"        // the calendar icon in a date field

    // Dimming layers and shadows.
    readonly property color scrim: "#8A000000"          // under a dialog or a sheet
    readonly property color loadingScrim: "#73000000"   // over the home screen while it loads
    readonly property color waitingScrim: Qt.rgba(0, 0, 0, 0.45) // over a web page while it loads
    readonly property color logoScrim: "#4D000000"      // over the shop logo in the side menu
    readonly property color logoScrimStrong: "#66000000" // over the shop logo on the profile page
    readonly property color shadow: Qt.rgba(0, 0, 0, 0.25) // under floating round buttons
    readonly property color tileShadow: Qt.rgba(0, 0, 0, 0.22) // under the home tiles
    readonly property color pressedOnColor: Qt.rgba(1, 1, 1, 0.2) // a see-through button on the app bar while pressed

    // The shop's reds.
    readonly property color primary: "#B71C1C"          // app bar, main buttons (or their ink on white), busy indicators, prices, totals
    readonly property color accent: "#C62828"           // focus, checked marks, the chosen day, a plain button's ink
    readonly property color selection: "#80C62828"      // selected text
    readonly property color accentTint: "#FFEBEE"       // the chosen entry of a list, operator keys, a field's side button
    readonly property color accentTintPressed: "#FFCDD2" // a field's side button while pressed
    readonly property color secondary: "#FF8F00"        // amber fills that stand apart: summary headers, the sync button

    // States and messages.
    readonly property color error: "#D32F2F"            // errors, the disconnect button, a tracking number still missing
    readonly property color alert: "#F44336"            // needs attention: badges, remove marks, states not reached, money still due
    readonly property color titleRule: "#F44336"        // the red rule under a dialog's or an order's title
    readonly property color notice: "red"               // the side menu's version and a page that could not be reached
    readonly property color warning: "#E65100"          // a caution, such as an answer that was lost
    readonly property color pending: "#F9A825"          // paid on delivery: money still to collect
    readonly property color success: "#4CAF50"          // done: connected, arrived, told, shipped, paid by transfer, change
    readonly property color positive: "#2E7D32"         // a good outcome: saved, connected carrier, recording a sale; the help button pressed
    readonly property color confirm: "#1B5E20"          // buttons that go ahead: pay, confirm, proceed; the help button
    readonly property color inactive: "#9E9E9E"         // off, cancelled or missing: a disconnected carrier, no data, no picture

    // Blues.
    readonly property color info: "#1565C0"             // the chart icon, a shipment on its way
    readonly property color infoDark: "#0D47A1"         // a sale row's date band, the sell-and-ship action
    readonly property color infoLight: "#2196F3"        // printer icons, the calendar's cancel
    readonly property color textAction: "#1976D2"       // text-only buttons such as cancel, the tracking number link
    readonly property color link: "blue"                // links in the side menu

    // Marks on orders and shipments.
    readonly property color highlight: "#E91E63"        // a sale's number in the day, an order's platform
    readonly property color highlightDark: "#AD1457"    // an order's running number
    readonly property color cardAction: "#8B0000"       // a shipment card's menu and summary icons
    readonly property color carrierLink: Qt.rgba(0x8B / 255, 0, 0, 0.56) // dark crimson, 56 %: links that fetch from a carrier

    // Figures in reports and at payment; the same colour may mean different figures per report.
    readonly property color figureRed: "#D32F2F"
    readonly property color figureBlue: "#1565C0"
    readonly property color figureGreen: "#2E7D32"
    readonly property color figureAmber: "#FFA000"

    // Sizes
    readonly property int contentMaxWidth: 1200         // a screen's content on a wide window, centred
    readonly property int cardMaxWidth: 760             // a receipt, a form or a list of cards, centred
}
