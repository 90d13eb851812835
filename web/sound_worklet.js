// Plays the samples the program hands over, in its output format (8-bit unsigned or 16-bit
// signed, one or two channels), and tells how many frames it has played; silence when it runs dry.
class MilterraFeed extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.channels = options.processorOptions.channels;
    this.bits = options.processorOptions.bits;
    this.chunks = [];
    this.at = 0;  // byte offset in the first chunk
    this.played = 0;
    this.port.onmessage = (e) => this.chunks.push(new DataView(e.data.buffer));
  }
  sample() {
    const chunk = this.chunks[0];
    let v;
    if (this.bits === 8) {
      v = (chunk.getUint8(this.at) - 128) / 128;
      this.at += 1;
    } else {
      v = chunk.getInt16(this.at, true) / 32768;
      this.at += 2;
    }
    if (this.at >= chunk.byteLength) {
      this.chunks.shift();
      this.at = 0;
    }
    return v;
  }
  process(inputs, outputs) {
    const out = outputs[0];
    const n = out[0].length;
    for (let i = 0; i < n; ++i) {
      if (this.chunks.length === 0) {
        for (const c of out) c[i] = 0;
        continue;
      }
      const left = this.sample();
      const right = this.channels === 2 ? this.sample() : left;
      out[0][i] = left;
      if (out.length > 1) out[1][i] = right;
      ++this.played;
    }
    this.port.postMessage(this.played);
    return true;
  }
}
registerProcessor('milterra-feed', MilterraFeed);
