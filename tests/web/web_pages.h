#pragma once

// Pages written for these tests with the elements and texts the program's scripts look for in
// the carriers' pages; each records in `window.seen` what happened to it.

// The phone the tests type.
inline constexpr char kPhone[] = "2055512345";

// The parcel search of carrier index 1: an input with its placeholder, the search button, and
// the tracking number drawn as SVG text in a dialog once the typed phone is searched.
inline constexpr char kHalPage[] = R"(<!doctype html><html><head><meta charset="utf-8"></head><body>
<div class="nav--shadow">nav</div>
<div class="min-h-screen" id="screen">
  <div class="col-6" id="half">half</div>
  <div class="p-toolbar-group-right" id="toolbar">toolbar</div>
  <button class="p-button-icon-only" id="clear"><span class="pi pi-times"></span></button>
  <input placeholder="ຄົ້ນຫາຂໍ້ມູນ" id="q">
  <button aria-label="Search" id="search">ຄົ້ນຫາ</button>
  <div class="standard-icon" id="icon">i</div>
  <div class="p-dialog" id="dialog"><div class="p-dialog-header">header</div><div id="result"></div></div>
  <div class="MuiPaper-root" id="paper">paper</div>
</div>
<script>
var seen = { cleared: false, typed: '', searched: '', iconClicks: 0 };
var input = document.getElementById('q');
input.value = 'old search';
document.getElementById('clear').onclick = function () { seen.cleared = true; input.value = ''; };
input.addEventListener('input', function () { seen.typed = input.value; });
document.getElementById('icon').onclick = function () { seen.iconClicks++; };
document.getElementById('search').onclick = function () {
  seen.searched = input.value;
  var number = input.value === '2055512345' ? 'HAL-7788-01' : 'WRONG';
  document.getElementById('result').innerHTML =
    '<svg width="200" height="40"><text x="100" y="20" text-anchor="middle">' + number + '</text></svg>';
};
</script></body></html>)";

// The parcel search of carrier index 0. Its input behaves like a reactive framework's: the
// framework writes through the element's own value property and takes an input event as a
// change only when the value differs from what it wrote, so only a value set through the
// element type's own setter counts as typed.
inline constexpr char kAnousithPage[] = R"(<!doctype html><html><head><meta charset="utf-8"></head><body>
<div class="mt-top" id="top">top</div>
<input placeholder="ປ້ອນເລກພັດສະດຸ ຫຼື ເບີໂທຜູ້ຮັບ" id="q">
<button class="h-auto btn-danger border-0" id="search">ຄົ້ນຫາ</button>
<div id="result"></div>
<div class="MuiPaper-root" id="paper">paper</div>
<script>
var seen = { typed: '', searched: '' };
var input = document.getElementById('q');
var native = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value');
var written = '';
Object.defineProperty(input, 'value', { configurable: true,
  get: function () { return native.get.call(this); },
  set: function (v) { written = v; native.set.call(this, v); } });
input.addEventListener('input', function () {
  var now = native.get.call(input);
  if (now !== written) { written = now; seen.typed = now; }
});
document.getElementById('search').onclick = function () {
  seen.searched = seen.typed;
  if (seen.typed === '2055512345')
    document.getElementById('result').innerHTML = '<div class="fs-5"> ເລກພັດສະດຸ: 0012345 ສາຂາ 77 </div>';
};
</script></body></html>)";

// A page without any of the elements.
inline constexpr char kPlainPage[] = R"(<!doctype html><html><head><meta charset="utf-8"></head><body>
<p>ບໍ່ມີຫຍັງ</p><script>var seen = {};</script></body></html>)";

// A page on which every element lookup throws, so the program's scripts throw too.
inline constexpr char kThrowingPage[] = R"(<!doctype html><html><head><meta charset="utf-8"></head><body>
<div class="fs-5">123</div>
<script>
var seen = {};
document.querySelector = function () { throw new Error('no lookups here'); };
document.querySelectorAll = function () { throw new Error('no lookups here'); };
</script></body></html>)";

// Both carriers' inputs; every value written to an input is recorded as given.
inline constexpr char kRecordingPage[] = R"(<!doctype html><html><head><meta charset="utf-8"></head><body>
<input placeholder="ຄົ້ນຫາຂໍ້ມູນ">
<input placeholder="ປ້ອນເລກພັດສະດຸ ຫຼື ເບີໂທຜູ້ຮັບ">
<script>
var seen = { assigned: [] };
var native = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value');
Object.defineProperty(HTMLInputElement.prototype, 'value', { configurable: true, get: native.get,
  set: function (v) { seen.assigned.push(v); native.set.call(this, v); } });
</script></body></html>)";

// A tracking page with what the tidying of carrier index 2 works on, and what the focus script
// clicks: an icon that opens a 500-pixel dialog one moment later, and the dialog's close icon.
inline constexpr char kTrackingPage[] = R"(<!doctype html><html><head><meta charset="utf-8"></head><body>
<h1>Tracking</h1>
<div class="alert" id="alert">alert</div>
<p class="text-muted">muted</p><a class="btn">button</a><div class="d-flex">flex</div>
<div class="iconStatus"><img id="img" src="data:image/gif;base64,R0lGODlhAQABAAAAACw=" width="64" height="64"></div>
<ul class="events" id="events"><li>event</li></ul>
<div class="MuiPaper-root" id="paper">paper</div>
<div class="standard-icon" id="icon">i</div>
<span class="p-dialog-header-close-icon" id="close">x</span>
<div id="wide"></div>
<script>
var seen = { iconClicks: 0, closeClicks: 0 };
document.getElementById('icon').addEventListener('click', function () {
  seen.iconClicks++;
  setTimeout(function () { document.getElementById('wide').setAttribute('style', 'width: 500px; height: 20px'); }, 1200);
});
document.getElementById('close').onclick = function () { seen.closeClicks++; };
</script></body></html>)";

// A page that sets a cookie, and one that shows what it is sent.
inline constexpr char kCookiePage[] = R"(<!doctype html><html><body>cookie</body></html>)";
