// The two-press destructive button: the first press shows the second label in
// red for 4000 ms, a press within that time confirms, otherwise the button
// goes back to its first label. One `TwoPress` holds which of a screen's
// buttons is armed, so arming one disarms the others.
export const ARM_MS = 4000;

export class TwoPress {
  private id: string | null = null;
  private at = 0;

  constructor(
    private readonly redraw: () => void,
    private readonly now: () => number = () => Date.now(),
  ) {}

  armed(id: string): boolean {
    return this.id === id && this.now() - this.at <= ARM_MS;
  }

  // True when this press confirms; the first press arms and redraws, and a
  // redraw after the delay shows the first label again.
  press(id: string): boolean {
    if (this.armed(id)) {
      this.id = null;
      return true;
    }
    this.id = id;
    this.at = this.now();
    this.redraw();
    setTimeout(this.redraw, ARM_MS + 50);
    return false;
  }
}

export function TwoPressButton(p: {
  arm: TwoPress;
  id: string;
  label: string;
  confirm: string;
  onConfirm: () => void;
  disabled?: boolean;
  small?: boolean;
}) {
  const armed = p.arm.armed(p.id);
  return (
    <button
      class={`danger${armed ? ' armed' : ''}${p.small ? ' small' : ''}`}
      data-two-press={p.id}
      disabled={p.disabled}
      onClick={() => {
        if (p.arm.press(p.id)) p.onConfirm();
      }}
    >
      {armed ? p.confirm : p.label}
    </button>
  );
}
