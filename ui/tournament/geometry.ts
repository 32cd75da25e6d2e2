// The table's virtual stage (1440 × 900 units): seat positions, anchors, bets
// and the dealer button, felts and room backgrounds.

export const STAGE_W = 1440;
export const STAGE_H = 900;
export const CENTRE = { x: 720, y: 380 } as const;

export type Point = { x: number; y: number };

// Top-left corner of each seat box by position (0 = the hero, bottom centre).
const SEATS_9: Point[] = [
  { x: 620, y: 668 }, { x: 322, y: 612 }, { x: 122, y: 452 }, { x: 132, y: 242 }, { x: 462, y: 102 },
  { x: 822, y: 102 }, { x: 1152, y: 242 }, { x: 1162, y: 452 }, { x: 962, y: 612 },
];
const SEATS_6: Point[] = [
  { x: 620, y: 668 }, { x: 182, y: 540 }, { x: 192, y: 170 }, { x: 642, y: 102 }, { x: 1092, y: 170 }, { x: 1102, y: 540 },
];

export function stageScale(width: number, height: number): number {
  return Math.max(0.1, Math.min(width / STAGE_W, height / STAGE_H));
}

// Where seat `seat` is drawn: the hero always at position 0; once the hero has
// busted (heroSeat −1) seats are drawn from seat 0.
export function positionOf(seat: number, heroSeat: number, tableSize: number): number {
  const base = heroSeat >= 0 ? heroSeat : 0;
  return (((seat - base) % tableSize) + tableSize) % tableSize;
}

export function seatBox(position: number, tableSize: number): Point {
  const list = tableSize <= 6 ? SEATS_6 : SEATS_9;
  return list[position % list.length];
}

export function anchorOf(position: number, tableSize: number): Point {
  const p = seatBox(position, tableSize);
  return position === 0 ? { x: p.x + 100, y: p.y + 28 } : { x: p.x + 78, y: p.y + 28 };
}

const lerp = (a: Point, b: Point, f: number): Point => ({ x: a.x + (b.x - a.x) * f, y: a.y + (b.y - a.y) * f });

export function betPoint(position: number, tableSize: number): Point {
  return lerp(anchorOf(position, tableSize), CENTRE, position === 0 ? 0.42 : 0.36);
}

export function buttonPoint(position: number, tableSize: number): Point {
  const a = anchorOf(position, tableSize);
  if (position === 0) {
    const p = lerp(a, CENTRE, 0.3);
    return { x: p.x - 130, y: p.y - 6 };
  }
  const p = lerp(a, CENTRE, 0.22);
  return { x: p.x, y: p.y + 22 };
}

export interface Felt {
  id: string;
  fr: string;
  en: string;
  colours: [string, string, string]; // centre, 45 %, edge
}

export const FELTS: Felt[] = [
  { id: 'ardoise', fr: 'Ardoise', en: 'Slate', colours: ['#2A3A42', '#22313A', '#1A262D'] },
  { id: 'foret', fr: 'Vert forêt', en: 'Forest green', colours: ['#28432F', '#203828', '#17291E'] },
  { id: 'nuit', fr: 'Bleu nuit', en: 'Midnight blue', colours: ['#27344F', '#1F2A42', '#172033'] },
  { id: 'bordeaux', fr: 'Bordeaux', en: 'Burgundy', colours: ['#46262F', '#3A1F27', '#2B171D'] },
  { id: 'prune', fr: 'Prune', en: 'Plum', colours: ['#392C48', '#2F243C', '#231B2D'] },
];

export interface Room {
  id: string;
  fr: string;
  en: string;
  colours: [string, string];
}

export const ROOMS: Room[] = [
  { id: 'nuit', fr: 'Nuit (défaut)', en: 'Night (default)', colours: ['#141A1F', '#0A0D10'] },
  { id: 'graphite', fr: 'Graphite', en: 'Graphite', colours: ['#2A2D31', '#151719'] },
  { id: 'casino', fr: 'Casino vert', en: 'Casino green', colours: ['#173226', '#0A1510'] },
  { id: 'marine', fr: 'Marine', en: 'Navy', colours: ['#172640', '#0A111D'] },
  { id: 'velours', fr: 'Velours rouge', en: 'Red velvet', colours: ['#3A1820', '#16090C'] },
  { id: 'aubergine', fr: 'Aubergine', en: 'Aubergine', colours: ['#2C1D3A', '#110B18'] },
  { id: 'cuir', fr: 'Cuir', en: 'Leather', colours: ['#3A2A1A', '#16100A'] },
  { id: 'clair', fr: 'Gris clair', en: 'Light gray', colours: ['#59616A', '#30363C'] },
];

// An unknown id reads as the first entry.
export const feltOf = (id: string | undefined | null): Felt => FELTS.find((f) => f.id === id) ?? FELTS[0];
export const roomOf = (id: string | undefined | null): Room => ROOMS.find((r) => r.id === id) ?? ROOMS[0];
export const nextFelt = (id: string): Felt => FELTS[(FELTS.indexOf(feltOf(id)) + 1) % FELTS.length];

export const feltGradient = (f: Felt) =>
  `radial-gradient(ellipse at 50% 42%, ${f.colours[0]} 0%, ${f.colours[1]} 45%, ${f.colours[2]} 100%)`;
export const roomGradient = (r: Room) =>
  `radial-gradient(ellipse at 50% 45%, ${r.colours[0]} 0%, ${r.colours[1]} 70%) ${r.colours[1]}`;
