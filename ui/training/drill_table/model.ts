// The drill table's inputs and its pure rules: where seats sit on the six-seat
// stage, the stage scale, the hero's label, and the stored range mode.
import type { ComponentChildren } from 'preact';
import { KEY, readText, writeText } from '../../app/storage';
import type { Card } from '../../tournament/cards';

export type SeatCards = 'none' | 'hero' | 'backs' | Card[];

export interface DrillSeat {
  position: string; // "BTN", "SB", "BB" …
  stack: number; // BB behind
  bet: number; // BB in front of the seat this street
  cards: SeatCards;
  folded?: boolean;
  hero?: boolean;
  action?: string; // the seat's last action, shown under it
  tag?: string;
  note?: string;
  winner?: boolean;
}

export interface DrillButton {
  label: string;
  kind: 'raise' | 'call' | 'other';
}

export interface RangePanel {
  title: string;
  // Draws the range; `hidden` asks for the plain version shown before the answer.
  draw: (hidden: boolean) => ComponentChildren;
  footer?: ComponentChildren;
}

export interface DrillTableProps {
  title: string;
  seats: DrillSeat[];
  heroCards: Card[];
  button: number; // index into seats of the dealer button, −1 for none
  board?: Card[];
  pot?: number; // BB
  felt?: string;
  eyebrow?: string;
  situation?: string;
  question?: string;
  buttons: DrillButton[];
  answered: boolean;
  onAnswer: (index: number) => void;
  chosen?: number | null;
  best?: readonly number[];
  verdict?: ComponentChildren;
  next?: { label: string; run: () => void } | null;
  range?: RangePanel | null;
  correction?: ComponentChildren;
  settings?: ComponentChildren; // the drawer's content; no drawer without it
  score?: string;
  empty?: string; // shown instead of the table when there are no seats
  quit: () => void;
}

// Slots of the six-seat stage used for 1..6 seats, in seat order.
const PLACEMENT: readonly (readonly number[])[] = [
  [0], [0, 3], [0, 2, 4], [0, 2, 3, 4], [0, 1, 2, 4, 5], [0, 1, 2, 3, 4, 5],
];

export function seatSlots(count: number): readonly number[] {
  return PLACEMENT[Math.max(1, Math.min(6, count)) - 1];
}

// The stage is drawn at 1440 × 900 units and scaled to the window.
export const stageFit = (width: number, height: number) => Math.min(width / 1440, height / 900);

export type RangeMode = 'apres' | 'toujours';

export function readRangeMode(): RangeMode {
  return readText(KEY.simRange) === 'toujours' ? 'toujours' : 'apres';
}

export function writeRangeMode(mode: RangeMode): void {
  writeText(KEY.simRange, mode);
}

// What a key does on the drill table; null leaves it to the page. Keys typed
// in a text field or a list never reach here.
export type KeyAction =
  | { kind: 'closeDrawer' } | { kind: 'quit' } | { kind: 'answer'; index: number }
  | { kind: 'next' } | { kind: 'toggleRange' };

export function keyAction(key: string, s: { drawerOpen: boolean; answered: boolean; buttons: number; hasNext: boolean }): KeyAction | null {
  if (key === 'Escape') return s.drawerOpen ? { kind: 'closeDrawer' } : { kind: 'quit' };
  if (s.drawerOpen) return null;
  if (/^[1-9]$/.test(key)) {
    const index = Number(key) - 1;
    return !s.answered && index < s.buttons ? { kind: 'answer', index } : null;
  }
  if ((key === ' ' || key === 'Enter') && s.hasNext) return { kind: 'next' };
  if (key === 'm' || key === 'M') return { kind: 'toggleRange' };
  return null;
}

export function typingTarget(target: EventTarget | null): boolean {
  const el = target as HTMLElement | null;
  if (!el || !el.tagName) return false;
  return el.tagName === 'INPUT' || el.tagName === 'TEXTAREA' || el.tagName === 'SELECT' || el.isContentEditable;
}
