// The WebSocket to the console: screen frames (binary) and live messages (JSON), with
// reconnection when the unit restarts or the network hiccups.

export class Connection {
  constructor({onFrame, onMessage, onState}) {
    this.onFrame = onFrame;
    this.onMessage = onMessage;
    this.onState = onState;
    this.retryMs = 500;
    this.ws = null;
  }

  open() {
    const scheme = location.protocol === 'https:' ? 'wss' : 'ws';
    const ws = new WebSocket(`${scheme}://${location.host}/ws`);
    ws.binaryType = 'arraybuffer';
    this.ws = ws;
    this.onState('connecting');
    ws.onopen = () => {
      this.retryMs = 500;
      this.onState('open');
    };
    ws.onmessage = (event) => {
      if (event.data instanceof ArrayBuffer) {
        this.onFrame(event.data);
        return;
      }
      let message;
      try {
        message = JSON.parse(event.data);
      } catch {
        return;  // not ours; nothing sensible to do with it
      }
      this.onMessage(message);
    };
    ws.onclose = () => {
      if (this.ws !== ws) return;
      this.onState('closed');
      setTimeout(() => this.open(), this.retryMs);
      this.retryMs = Math.min(this.retryMs * 2, 5000);
    };
  }

  // Sends a text message ("down X Y", "sync N"); false while disconnected.
  send(text) {
    if (!this.ws || this.ws.readyState !== WebSocket.OPEN) return false;
    this.ws.send(text);
    return true;
  }
}
