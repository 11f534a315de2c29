// The answers as pictures, drawn on a canvas as the desktop draws them: what
// goes where is the core's (Pass.pictures: the texts wrapped into lines and
// the plan of every picture, measured here with the canvas), the colours the
// design's. Loaded only when 共有… shows pictures.

import type { PictureData, PictureEdge, PictureLayout, PicturePiece, PictureText } from './core-api';

// The Japanese fonts a system has, the desktop's first.
const fontStack =
  '"Noto Sans CJK JP", "Source Han Sans JP", "Hiragino Sans", "Noto Sans JP", "Yu Gothic", Meiryo, IPAexGothic, sans-serif';

type Role = 'title' | 'question' | 'answer' | 'credit' | 'small';
const roles: Role[] = ['title', 'question', 'answer', 'credit', 'small'];

export function fontOf(pixels: number, bold: boolean): string {
  return `${bold ? 'bold ' : ''}${pixels}px ${fontStack}`;
}

// The width of a text in the pictures' font, for the core's line wrapping.
export function canvasMeasure(): (text: string, pixels: number, bold: boolean) => number {
  const context = document.createElement('canvas').getContext('2d');
  if (!context) throw new Error('no canvas');
  return (text, pixels, bold) => {
    context.font = fontOf(pixels, bold);
    return context.measureText(text).width;
  };
}

export type LayOut = (
  questions: number[],
  measure: (text: string, pixels: number, bold: boolean) => number,
) => Promise<string>;

export async function layOut(pictures: LayOut, questions: number[]): Promise<PictureData> {
  return JSON.parse(await pictures(questions, canvasMeasure())) as PictureData;
}

interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

interface Pair {
  back: string;
  text: string;
}

// A question's or an answer's box, as the desktop's.
interface Box {
  role: 'question' | 'answer';
  colours: Pair;
  cell: Pair; // the table's number or "A" cell beside the box
  cellText: string;
  text: PictureText;
  under: PictureEdge; // a rule inside the box's foot
  star: boolean;
}

// Lines [first, first + count) of a text, within `width` from `left`, the first at `top`.
interface Lines {
  first: number;
  count: number;
  left: number;
  top: number;
  width: number;
  align: string;
  colour: string;
}

class Painter {
  private readonly layout: PictureLayout;

  constructor(
    private readonly context: CanvasRenderingContext2D,
    private readonly data: PictureData,
  ) {
    this.layout = data.layout;
  }

  private style(role: Role) {
    return this.layout.styles[roles.indexOf(role)];
  }

  private font(role: Role) {
    const style = this.style(role);
    this.context.font = fontOf(style.pixels, style.bold);
    const metrics = this.context.measureText('あ');
    const ascent = metrics.fontBoundingBoxAscent ?? style.pixels * 0.88;
    const descent = metrics.fontBoundingBoxDescent ?? style.pixels * 0.12;
    return { ascent, descent };
  }

  private fill(rect: Rect, colour: string) {
    this.context.fillStyle = colour;
    this.context.fillRect(rect.x, rect.y, rect.width, rect.height);
  }

  // Text centred upright in `rect`, left or across as `centred` says.
  private textIn(rect: Rect, text: string, role: Role, colour: string, centred: boolean) {
    const { ascent, descent } = this.font(role);
    this.context.fillStyle = colour;
    const width = this.context.measureText(text).width;
    const x = centred ? rect.x + (rect.width - width) / 2 : rect.x;
    this.context.fillText(text, x, rect.y + (rect.height - ascent - descent) / 2 + ascent);
  }

  private lines(text: PictureText, role: Role, at: Lines) {
    const { ascent, descent } = this.font(role);
    this.context.fillStyle = at.colour;
    const inside = (text.pitch - ascent - descent) / 2;
    for (let i = at.first; i < at.first + at.count; i += 1) {
      const line = text.lines[i];
      const free = at.width - this.context.measureText(line.trimEnd()).width;
      const x = at.left + (at.align === 'left' ? 0 : at.align === 'centre' ? free / 2 : free);
      this.context.fillText(line, x, at.top + (i - at.first) * text.pitch + inside + ascent);
    }
  }

  paint(index: number) {
    const layout = this.layout;
    const colours = this.data.colours;
    const sheet = layout.sheets[index];
    this.context.textBaseline = 'alphabetic';
    this.fill({ x: 0, y: 0, width: layout.width, height: sheet.height }, colours.pageBack);
    this.frame(index);
    if (sheet.title) this.title();
    sheet.pieces.forEach((piece, i) => this.piece(piece, i + 1 === sheet.pieces.length));
    if (sheet.credit) this.credit(sheet.creditTop);
    this.number(index, sheet.height);
  }

  // The table's sheet: the accent behind its cells shows in the gaps between them.
  private frame(index: number) {
    const { look, top, side, contentWidth } = this.layout;
    const sheet = this.layout.sheets[index];
    if (look.hairline === 0 || (!sheet.title && sheet.pieces.length === 0)) return;
    const last = sheet.pieces[sheet.pieces.length - 1];
    const end = last ? last.top + last.height : top + look.frameTop + this.layout.titleHeight;
    const frame = { x: side, y: top, width: contentWidth, height: end + look.hairline - top };
    this.fill(frame, this.data.colours.accent);
  }

  private title() {
    const layout = this.layout;
    const { look, bannerBorder, titlePadX, side, contentWidth } = layout;
    const colours = this.data.colours;
    const top = layout.top + look.frameTop;
    const height = layout.titleHeight;
    let box: Rect = { x: side + look.hairline, y: top, width: contentWidth - 2 * look.hairline, height };
    if (look.title === 'banner') {
      const width = Math.ceil(layout.title.widest) + 2 * (titlePadX + bannerBorder);
      box = { x: Math.trunc((layout.width - width) / 2), y: top, width, height };
      this.fill(box, colours.accent);
      const inner = { width: width - 2 * bannerBorder, height: height - 2 * bannerBorder };
      box = { x: box.x + bannerBorder, y: top + bannerBorder, ...inner };
    }
    if (look.title !== 'plain') this.fill(box, colours.titleBack);
    const plain = look.title === 'plain';
    const inset = plain ? 0 : titlePadX + bannerBorder;
    const titleWidth = plain ? contentWidth : contentWidth - 2 * (titlePadX + bannerBorder);
    const text = layout.title;
    this.lines(text, 'title', {
      first: 0,
      count: text.lines.length,
      left: side + inset,
      top: top + Math.trunc((height - text.lines.length * text.pitch) / 2),
      width: titleWidth,
      align: layout.titleAlign,
      colour: colours.titleText,
    });
  }

  private piece(piece: PicturePiece, last: boolean) {
    const { look } = this.layout;
    const c = this.data.colours;
    const item = this.layout.items.find((i) => i.number === piece.question);
    if (!item) return;
    let top = piece.top;
    if (piece.questionLines[1] > 0) {
      const height = piece.questionHeight;
      this.box(
        {
          role: 'question',
          colours: { back: c.questionBack, text: c.questionText },
          cell: { back: c.numberBack, text: c.numberText },
          cellText: String(item.number),
          text: item.question,
          under: look.question.bottom,
          star: look.star === 1,
        },
        piece.questionLines,
        top,
        height,
      );
      top += height + look.hairline;
    }
    if (piece.answerLines[1] === 0) return;
    const height = piece.answerHeight;
    this.box(
      {
        role: 'answer',
        colours: { back: c.answerBack, text: c.answerText },
        cell: { back: c.labelBack, text: c.labelText },
        cellText: 'A',
        text: item.answer,
        under: { stroke: 'none', width: 0, ink: 'accent' },
        star: false,
      },
      piece.answerLines,
      top,
      height,
    );
    if (last) {
      const closing = look.answer.bottom;
      this.edge(closing, { x: look.boxLeft, y: top + height, width: look.boxWidth, height: closing.width }, false);
    }
  }

  private box(box: Box, [first, count]: [number, number], top: number, height: number) {
    const { look, side } = this.layout;
    const boxLook = look[box.role];
    const pitch = box.text.pitch;
    const firstLine = top + boxLook.padY;
    if (look.cellWidth > 0) {
      const cell = { x: side + look.hairline, y: top, width: look.cellWidth, height };
      this.fill(cell, box.cell.back);
      const row = { x: cell.x, y: firstLine, width: cell.width, height: pitch };
      if (first === 0) this.textIn(row, box.cellText, 'question', box.cell.text, true);
    }
    const outer = { x: look.boxLeft, y: top, width: look.boxWidth, height };
    this.fill(outer, box.colours.back);
    const { left, right } = boxLook;
    this.edge(left, { x: outer.x, y: top, width: left.width, height }, true);
    this.edge(right, { x: outer.x + outer.width - right.width, y: top, width: right.width, height }, true);
    const under = { x: outer.x, y: top + height - box.under.width, width: outer.width, height: box.under.width };
    this.edge(box.under, under, false);
    let x = outer.x + left.width + boxLook.padX;
    if (box.star) {
      const mark = { x, y: firstLine, width: this.layout.mark, height: pitch };
      if (first === 0) this.textIn(mark, '★', 'question', this.data.colours.mark, false);
      x += this.layout.mark;
    }
    const at = { first, count, left: x, top: firstLine, width: look.boxWidth, align: 'left', colour: box.colours.text };
    this.lines(box.text, box.role, at);
  }

  // A double rule shows the page between its lines; dots run centred along the strip.
  private edge(edge: PictureEdge, strip: Rect, upright: boolean) {
    const colours = this.data.colours;
    const ink = edge.ink === 'accent' ? colours.accent : colours.rule;
    if (edge.stroke === 'solid') this.fill(strip, ink);
    if (edge.stroke === 'double') {
      this.fill(strip, colours.pageBack);
      const line = Math.trunc(edge.width / 3);
      const step = edge.width - line;
      const first = upright ? { ...strip, width: line } : { ...strip, height: line };
      this.fill(first, ink);
      this.fill(upright ? { ...first, x: first.x + step } : { ...first, y: first.y + step }, ink);
    }
    if (edge.stroke === 'dotted') {
      const dot = edge.width;
      const length = upright ? strip.height : strip.width;
      const count = Math.trunc((length + dot) / (2 * dot));
      const start = (length - (2 * count - 1) * dot) / 2;
      this.context.fillStyle = ink;
      for (let i = 0; i < count; i += 1) {
        const along = start + 2 * i * dot;
        const x = upright ? strip.x : strip.x + along;
        const y = upright ? strip.y + along : strip.y;
        this.context.beginPath();
        this.context.ellipse(x + dot / 2, y + dot / 2, dot / 2, dot / 2, 0, 0, 2 * Math.PI);
        this.context.fill();
      }
    }
  }

  private credit(top: number) {
    const { provider, address, side, contentWidth } = this.layout;
    const colours = this.data.colours;
    const at = { first: 0, left: side, width: contentWidth, align: 'right' };
    this.lines(provider, 'credit', { ...at, count: provider.lines.length, top, colour: colours.pageText });
    const below = top + provider.lines.length * provider.pitch;
    this.lines(address, 'small', { ...at, count: address.lines.length, top: below, colour: colours.link });
  }

  private number(index: number, height: number) {
    const layout = this.layout;
    const pitch = this.style('small').pitch;
    const text = `${index + 1}/${layout.sheets.length}`;
    const foot = { x: 0, y: height - layout.footBottom - pitch, width: layout.width, height: pitch };
    this.textIn(foot, text, 'small', this.data.colours.pageText, true);
  }
}

// Picture `index` on a canvas of its own size, or `scale` times it for a
// preview (painted small rather than drawn whole and scaled, which costs more).
export function drawPicture(data: PictureData, index: number, scale = 1): HTMLCanvasElement {
  const canvas = document.createElement('canvas');
  canvas.width = Math.round(data.layout.width * scale);
  // Rounded down, so that the picture's own background covers every row.
  canvas.height = Math.floor(data.layout.sheets[index].height * scale);
  const context = canvas.getContext('2d');
  if (!context) throw new Error('no canvas');
  context.scale(scale, scale);
  new Painter(context, data).paint(index);
  return canvas;
}

// "STEM-01.png", with as many digits as the count needs, two at least, as the desktop names them.
export function pictureName(stem: string, number: number, count: number): string {
  const digits = Math.max(2, String(count).length);
  return `${stem}-${String(number).padStart(digits, '0')}.png`;
}

export function pngOf(canvas: HTMLCanvasElement): Promise<Blob> {
  return new Promise((resolve, reject) => {
    canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('toBlob'))), 'image/png');
  });
}
