// The unit's screen: draws the frames the console pushes and turns mouse and touch on the
// canvas into the touch screen's down, move and up at screen coordinates. The canvas holds the
// pixels as the programs drew them; what the panel makes of them (black while the LCD is off,
// darker at a lower backlight) is a filter over it, so reading the canvas gives the true pixels,
// as screenshots and `expect pixel` see them.
//
// Frame message (little-endian): "UF", version 1, flags (bit 0 key frame), u16 width, u16
// height, u32 frame number, u16 rectangle count, u16 0, then per rectangle u16 x, y, w, h,
// u32 PNG length and the PNG.

const HEADER = 16;
const RECT_HEADER = 12;

export class ScreenView {
  constructor(canvas, wrap, note, {onTouch}) {
    this.canvas = canvas;
    this.wrap = wrap;
    this.note = note;
    this.context = canvas.getContext('2d');
    this.onTouch = onTouch;
    this.mode = localStorage.getItem('console.scale') || 'fit';
    this.drawing = Promise.resolve();
    this.framesDrawn = 0;
    this.lastFrameNumber = 0;
    this.fpsCount = 0;
    this.fps = 0;
    this.pointer = null;       // the pointer that is down: {id, x, y}
    this.pendingMove = null;   // the latest move not sent yet
    this.touchHeld = true;     // this browser may touch (another viewer may hold the touch)
    this.panel = {lcd: true, brightness: 10, max: 10};
    this.wireInput();
    window.addEventListener('resize', () => this.layout());
    setInterval(() => {
      this.fps = this.fpsCount;
      this.fpsCount = 0;
    }, 1000);
  }

  get width() { return this.canvas.width; }
  get height() { return this.canvas.height; }

  setSize(width, height) {
    if (width > 0 && height > 0 && (width !== this.canvas.width || height !== this.canvas.height)) {
      this.canvas.width = width;
      this.canvas.height = height;
    }
    this.layout();
  }

  setMode(mode) {
    this.mode = mode;
    localStorage.setItem('console.scale', mode);
    this.layout();
  }

  // 'fit': as large as the space allows without scrolling; '1:1': pixel for pixel.
  layout() {
    const one = this.mode === '1:1';
    this.wrap.classList.toggle('one-to-one', one);
    this.canvas.classList.toggle('pixelated', one);
    if (one) {
      this.canvas.style.width = `${this.width}px`;
      this.canvas.style.height = `${this.height}px`;
      return;
    }
    const availableWidth = this.wrap.clientWidth || this.width;
    const availableHeight = Math.max(160, window.innerHeight * 0.58);
    const scale = Math.min(availableWidth / this.width, availableHeight / this.height, 2);
    this.canvas.style.width = `${Math.floor(this.width * scale)}px`;
    this.canvas.style.height = `${Math.floor(this.height * scale)}px`;
  }

  // {lcd, brightness, max} of the console's "panel" message.
  setPanel({lcd, brightness, max}) {
    this.panel = {lcd: Boolean(lcd), brightness: Number(brightness), max: Number(max) || 10};
    const level = Math.min(1, Math.max(0, this.panel.brightness / this.panel.max));
    this.canvas.style.filter = this.panel.lcd ? (level < 1 ? `brightness(${level.toFixed(3)})` : '') : 'brightness(0)';
    const note = document.getElementById('panel-note');
    if (note) {
      note.hidden = this.panel.lcd && level >= 1;
      note.textContent = this.panel.lcd ? `backlight ${this.panel.brightness} of ${this.panel.max}` : 'LCD off';
    }
  }

  // False while another viewer holds the touch: touches here are not sent.
  setTouchHeld(held) {
    this.touchHeld = held;
    this.canvas.classList.toggle('no-touch', !held);
  }

  // Frames are drawn strictly in order: each waits for the one before it.
  applyFrame(buffer) {
    this.drawing = this.drawing.then(() => this.draw(buffer)).catch(() => {});
  }

  async draw(buffer) {
    const view = new DataView(buffer);
    if (buffer.byteLength < HEADER || view.getUint8(0) !== 0x55 || view.getUint8(1) !== 0x46 || view.getUint8(2) !== 1)
      return;
    const width = view.getUint16(4, true);
    const height = view.getUint16(6, true);
    const number = view.getUint32(8, true);
    const count = view.getUint16(12, true);
    const parts = [];
    let at = HEADER;
    for (let i = 0; i < count && at + RECT_HEADER <= buffer.byteLength; i++) {
      const x = view.getUint16(at, true);
      const y = view.getUint16(at + 2, true);
      const length = view.getUint32(at + 8, true);
      at += RECT_HEADER;
      if (length > 0 && at + length <= buffer.byteLength) {
        const blob = new Blob([new Uint8Array(buffer, at, length)], {type: 'image/png'});
        parts.push({x, y, bitmap: createImageBitmap(blob)});
      }
      at += length;
    }
    // Every rectangle is decoded before any is drawn, so a frame never shows half old.
    const bitmaps = await Promise.all(parts.map((p) => p.bitmap));
    if (width !== this.canvas.width || height !== this.canvas.height) this.setSize(width, height);
    bitmaps.forEach((bitmap, i) => {
      this.context.drawImage(bitmap, parts[i].x, parts[i].y);
      bitmap.close();
    });
    this.note.hidden = true;
    this.framesDrawn++;
    this.fpsCount++;
    this.lastFrameNumber = number;
  }

  // Screen coordinates of a pointer event, kept on the screen while the pointer is captured.
  position(event) {
    const box = this.canvas.getBoundingClientRect();
    const x = Math.floor(((event.clientX - box.left) / box.width) * this.width);
    const y = Math.floor(((event.clientY - box.top) / box.height) * this.height);
    return {
      x: Math.min(this.width - 1, Math.max(0, x)),
      y: Math.min(this.height - 1, Math.max(0, y)),
    };
  }

  wireInput() {
    const c = this.canvas;
    c.addEventListener('pointerdown', (event) => {
      if (this.pointer || event.button > 0 || !this.touchHeld) return;
      c.setPointerCapture(event.pointerId);
      const p = this.position(event);
      this.pointer = {id: event.pointerId, ...p};
      this.onTouch('down', p.x, p.y);
      event.preventDefault();
    });
    c.addEventListener('pointermove', (event) => {
      if (!this.pointer || event.pointerId !== this.pointer.id) return;
      const p = this.position(event);
      if (p.x === this.pointer.x && p.y === this.pointer.y) return;
      this.pointer.x = p.x;
      this.pointer.y = p.y;
      // At most one move per animation frame: a touch driver reports at a similar rate.
      if (!this.pendingMove) requestAnimationFrame(() => this.flushMove());
      this.pendingMove = p;
    });
    const end = (event) => {
      if (!this.pointer || event.pointerId !== this.pointer.id) return;
      this.flushMove();
      const p = event.type === 'pointercancel' ? this.pointer : this.position(event);
      this.pointer = null;
      this.onTouch('up', p.x, p.y);
    };
    c.addEventListener('pointerup', end);
    c.addEventListener('pointercancel', end);
    c.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  flushMove() {
    const p = this.pendingMove;
    this.pendingMove = null;
    if (p && this.pointer) this.onTouch('move', p.x, p.y);
  }
}
