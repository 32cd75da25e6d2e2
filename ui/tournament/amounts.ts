// Amounts and shares as the table shows them, in the player's chosen unit.
import { chips as chipsText, formatNumber, percentSign } from '../app/format';
import type { TableView } from './api';

export function amount(v: TableView, x: number, units: string): string {
  const bb = v.hand?.bb ?? v.level.bb;
  return chipsText(x, bb, units);
}

// A share as a percentage with exactly one decimal ("11,0 %").
export const pctOne = (share: number) => formatNumber(share * 100, 1, 1) + percentSign();

// Stacks follow the amounts' unit, except that big blinds with the HUD's
// "stacks in BB" off show chips.
export const stackUnits = (units: string, stackBB: boolean) => (units === 'bb' && !stackBB ? 'chips' : units);
