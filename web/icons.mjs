// The installed site's icons, drawn at build time as the desktop's icon is
// drawn (data/icons/make_icons.sh): a blue rounded square, a white page with
// three lines and its corner folded, and an orange circle. PNG written with
// node's zlib alone. The maskable icon fills the square to its edges and
// keeps the drawing inside the middle 80 %, the part every mask shows.

import { deflateSync } from 'node:zlib';

const blue = [0x23, 0x60, 0xc8];
const white = [0xff, 0xff, 0xff];
const fold = [0xc9, 0xd8, 0xf2];
const orange = [0xf2, 0x8c, 0x1b];

function inPolygon(x, y, points) {
  let inside = false;
  for (let i = 0, j = points.length - 1; i < points.length; j = i++) {
    const [xi, yi] = points[i];
    const [xj, yj] = points[j];
    if (yi > y !== yj > y && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

function nearSegment(x, y, [ax, ay], [bx, by], half) {
  const t = Math.max(0, Math.min(1, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)));
  return Math.hypot(x - (ax + t * (bx - ax)), y - (ay + t * (by - ay))) <= half;
}

// The colour at (x, y) of the 256-unit drawing, or null outside it.
function colourAt(x, y, maskable) {
  const inSquare = maskable || roundedSquare(x, y);
  if (!inSquare) return null;
  if (maskable) {
    // The drawing scaled into the safe zone.
    x = (x - 128) / 0.8 + 128;
    y = (y - 128) / 0.8 + 128;
  }
  if (Math.hypot(x - 178, y - 184) <= 46) return orange;
  if (inPolygon(x, y, [[160, 40], [160, 76], [196, 76]])) return fold;
  if (inPolygon(x, y, [[64, 40], [160, 40], [196, 76], [196, 216], [64, 216]])) {
    const lines = [[[86, 104], [174, 104]], [[86, 136], [174, 136]], [[86, 168], [140, 168]]];
    return lines.some(([a, b]) => nearSegment(x, y, a, b, 5)) ? blue : white;
  }
  return blue;
}

function roundedSquare(x, y) {
  const r = 44;
  const cx = Math.max(8 + r, Math.min(247 - r, x));
  const cy = Math.max(8 + r, Math.min(247 - r, y));
  return x >= 8 && x <= 247 && y >= 8 && y <= 247 && Math.hypot(x - cx, y - cy) <= r;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const sum = Buffer.alloc(4);
  sum.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, sum]);
}

/** The icon as PNG bytes, `size` pixels square, four samples a pixel side. */
export function iconPng(size, maskable = false) {
  const samples = 4;
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let py = 0; py < size; py++) {
    const row = py * (size * 4 + 1);
    for (let px = 0; px < size; px++) {
      const sum = [0, 0, 0, 0];
      for (let sy = 0; sy < samples; sy++) {
        for (let sx = 0; sx < samples; sx++) {
          const x = ((px + (sx + 0.5) / samples) * 256) / size;
          const y = ((py + (sy + 0.5) / samples) * 256) / size;
          const colour = colourAt(x, y, maskable);
          if (!colour) continue;
          for (let c = 0; c < 3; c++) sum[c] += colour[c];
          sum[3] += 1;
        }
      }
      const at = row + 1 + px * 4;
      for (let c = 0; c < 3; c++) rows[at + c] = sum[3] ? Math.round(sum[c] / sum[3]) : 0;
      rows[at + 3] = Math.round((sum[3] * 255) / (samples * samples));
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bits per sample
  header[9] = 6; // RGBA
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}
