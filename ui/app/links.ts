// External links leave the page: outside the host they open in a new window
// with no opener; inside, the host's click rule hands them to the system
// browser. This rule covers the page outside the host.
import { inHost } from './host';

export function installClickRule(): void {
  if (inHost()) return; // the host installs its own rule
  document.addEventListener('click', (e) => {
    if (e.defaultPrevented || e.button !== 0) return;
    const a = (e.target as Element | null)?.closest?.('a[href]') as HTMLAnchorElement | null;
    if (!a || !/^(https?|mailto|tel):/.test(a.protocol)) return;
    if (a.origin === location.origin) return;
    e.preventDefault();
    window.open(a.href, '_blank', 'noopener,noreferrer');
  });
}
